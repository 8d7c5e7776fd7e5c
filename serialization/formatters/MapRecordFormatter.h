#pragma once
// The resolver's formatters of the name-keyed records (MapRecord.h) and of the enums they carry:
// a record writes and reads itself through PackMap and UnpackMap, so its bytes are the same
// wherever it travels (a room-event payload, a wave asset, nested in another record); an enum is
// its number in the shortest 32-bit signed form.
//
// Register them in one .cpp per record family (GeneratedResolver::RegisterMapRecord and
// RegisterMapEnum), next to the family's OVANI_MAP_RECORD_DEFINE lines.
#include <type_traits>

#include "serialization/Formatter.h"
#include "serialization/MapRecordCodec.h"

namespace Framework::Serialize::Formatters {

namespace MP = Ovani::MessagePack;

template <class T>
class MapRecordFormatter final : public MP::IMessagePackFormatter<T> {
    static_assert(MP::HasMapRecordMembers<T> && std::is_same_v<typename T::OvaniMapRecordType, T>,
                  "MapRecordFormatter serves records declared with OVANI_MAP_RECORD");

public:
    int Serialize(MP::ByteBuffer& bytes, int offset, const T& value, const MP::IFormatterResolver&) const override {
        MsgPackWriter w(bytes, offset);
        value.PackMap(w);
        return w.offset() - offset;
    }
    // A nil fails a struct record; for a class record it is the record with every member zero
    // (a value of T cannot be null: the payload of an event without content is nil).
    T Deserialize(MP::ByteView bytes, int offset, const MP::IFormatterResolver&, int& readSize) const override {
        MsgPackReader r(bytes);
        r.set_offset(offset);
        T value{};
        if constexpr (!MP::IsMapStruct<T>) {
            if (r.IsNil()) {
                r.SkipNil();
                readSize = 1;
                return value;
            }
        }
        Framework::Serialize::detail::ReadMapValue(r, value);
        readSize = r.offset() - offset;
        return value;
    }
};

// A list of records (or of any type the map codec takes), as the generated table serves it.
template <class L>
class MapListFormatter final : public MP::IMessagePackFormatter<L> {
public:
    int Serialize(MP::ByteBuffer& bytes, int offset, const L& value, const MP::IFormatterResolver&) const override {
        MsgPackWriter w(bytes, offset);
        Framework::Serialize::detail::WriteMapValue(w, value);
        return w.offset() - offset;
    }
    // A nil is the empty list when L cannot be null.
    L Deserialize(MP::ByteView bytes, int offset, const MP::IFormatterResolver&, int& readSize) const override {
        MsgPackReader r(bytes);
        r.set_offset(offset);
        L value{};
        if (r.IsNil()) {
            r.SkipNil();
            readSize = 1;
            return value;
        }
        Framework::Serialize::detail::ReadMapValue(r, value);
        readSize = r.offset() - offset;
        return value;
    }
};

template <class E>
class MapEnumFormatter final : public MP::IMessagePackFormatter<E> {
    static_assert(std::is_enum_v<E> && sizeof(E) == 4, "generated enum formatters serve 32-bit enums");

public:
    int Serialize(MP::ByteBuffer& bytes, int offset, const E& value, const MP::IFormatterResolver&) const override {
        MsgPackWriter w(bytes, offset);
        Framework::Serialize::detail::WriteMapValue(w, value);
        return w.offset() - offset;
    }
    E Deserialize(MP::ByteView bytes, int offset, const MP::IFormatterResolver&, int& readSize) const override {
        MsgPackReader r(bytes);
        r.set_offset(offset);
        E value{};
        Framework::Serialize::detail::ReadMapValue(r, value);
        readSize = r.offset() - offset;
        return value;
    }
};

}  // namespace Framework::Serialize::Formatters
