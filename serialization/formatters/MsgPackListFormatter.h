#pragma once
// The game's list and array formatters. Both write a plain MessagePack array, element by element
// through the resolver. Both also read the older stored form of a list, the map
// {"_items": [...], "_size": n, "_version": v} whose item store may be longer than the list:
// the items from index "_size" on are dropped.
#include <optional>
#include <string>
#include <vector>

#include "serialization/Collections.h"
#include "serialization/Record.h"
#include "serialization/StandardFormatters.h"

namespace Framework::Serialize::Formatters {

namespace MP = Ovani::MessagePack;

// The older stored form of a list or an array; only ever read.
template <class T>
struct MsgPackList {
    std::optional<std::vector<T>> Items;
    int32_t Size = 0;
    int32_t Version = 0;
    OVANI_KEYED_RECORD(MsgPackList,
                       AutoProperty("Items", &MsgPackList::Items, Key("_items")),
                       AutoProperty("Size", &MsgPackList::Size, Key("_size")),
                       AutoProperty("Version", &MsgPackList::Version, Key("_version")));
};

namespace detail {

// The items of an older list record, cut to its size; readSize covers the whole map.
template <class T>
std::vector<T> ReadOlderList(MP::ByteView bytes, int offset, const MP::IFormatterResolver& r, int& readSize) {
    MsgPackList<T> record = r.GetFormatterWithVerify<MsgPackList<T>>().Deserialize(bytes, offset, r, readSize);
    if (!record.Items) throw MP::InvalidDataError("older list record has no \"_items\"");
    if (record.Size < 0) throw MP::InvalidDataError("older list record has a negative \"_size\": " + std::to_string(record.Size));
    std::vector<T> items = std::move(*record.Items);
    if (static_cast<size_t>(record.Size) < items.size()) items.resize(static_cast<size_t>(record.Size));
    return items;
}

}  // namespace detail

template <class T>
class MsgPackListFormatter final : public MP::IMessagePackFormatter<MP::List<T>> {
public:
    int Serialize(MP::ByteBuffer& bytes, int offset, const MP::List<T>& value, const MP::IFormatterResolver& r) const override {
        return MP::WritePlainSequence<T>(bytes, offset, value, r);
    }
    MP::List<T> Deserialize(MP::ByteView bytes, int offset, const MP::IFormatterResolver& r, int& readSize) const override {
        if (MP::MessagePackBinary::GetMessagePackType(bytes, offset) == MP::MessagePackType::Map) {
            return MP::List<T>(detail::ReadOlderList<T>(bytes, offset, r, readSize));
        }
        return MP::ReadPlainSequence<T, MP::List<T>>(bytes, offset, r, readSize);
    }
};

// Arrays of every element type, bytes included: a byte array travels as an array of small
// integers here, never as bin.
template <class T>
class MsgPackArrayFormatter final : public MP::IMessagePackFormatter<std::vector<T>> {
public:
    int Serialize(MP::ByteBuffer& bytes, int offset, const std::vector<T>& value, const MP::IFormatterResolver& r) const override {
        return MP::WritePlainSequence<T>(bytes, offset, value, r);
    }
    std::vector<T> Deserialize(MP::ByteView bytes, int offset, const MP::IFormatterResolver& r, int& readSize) const override {
        if (MP::MessagePackBinary::GetMessagePackType(bytes, offset) == MP::MessagePackType::Map) {
            return detail::ReadOlderList<T>(bytes, offset, r, readSize);
        }
        return MP::ReadPlainSequence<T, std::vector<T>>(bytes, offset, r, readSize);
    }
};

}  // namespace Framework::Serialize::Formatters
