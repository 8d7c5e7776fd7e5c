#pragma once
// The formatter of a decimal-key record (OVANI_PACKABLE) inside the client codec: room event
// payloads go through the serializer's resolvers, and this formatter lets them keep the one
// member list they already declare instead of a hand-written formatter. It writes and reads
// through the record's own Pack and Unpack, so the bytes are the record's bytes wherever it
// travels, and the codec stays instantiated only where OVANI_PACKABLE_DEFINE stands.
//
// Register such formatters in one .cpp per record family (GeneratedResolver::RegisterPackable).
#include "serialization/Formatter.h"
#include "serialization/MsgPackReader.h"
#include "serialization/MsgPackWriter.h"
#include "serialization/Record.h"

namespace Framework::Serialize::Formatters {

namespace MP = Ovani::MessagePack;

template <class T>
class PackableFormatter final : public MP::IMessagePackFormatter<T> {
    static_assert(MP::HasPackableMembers<T> && std::is_same_v<typename T::OvaniPackableType, T>,
                  "PackableFormatter serves records declared with OVANI_PACKABLE");

public:
    int Serialize(MP::ByteBuffer& bytes, int offset, const T& value, const MP::IFormatterResolver&) const override {
        MsgPackWriter w(bytes, offset);
        value.Pack(w);
        return w.offset() - offset;
    }
    // Nil reads as a record with every member at its default.
    T Deserialize(MP::ByteView bytes, int offset, const MP::IFormatterResolver&, int& readSize) const override {
        MsgPackReader r(bytes);
        r.set_offset(offset);
        T value{};
        if (r.IsNil()) r.SkipNil();
        else value.Unpack(r);
        readSize = r.offset() - offset;
        return value;
    }
};

}  // namespace Framework::Serialize::Formatters
