#pragma once
// The game's dictionary formatter and the slim map formatter. Both write a plain MessagePack
// map. The dictionary formatter also reads the older stored form of a dictionary: a map of
// exactly eleven string keys among which "count", "keySlots" and "valueSlots" hold the entry
// count and two parallel slot arrays. Any other map is read plainly.
#include <optional>
#include <string>
#include <vector>

#include "serialization/Collections.h"
#include "serialization/StandardFormatters.h"

namespace Framework::Serialize::Formatters {

namespace MP = Ovani::MessagePack;

template <class K, class V>
class MsgPackDictionaryFormatter final : public MP::IMessagePackFormatter<MP::Dictionary<K, V>> {
public:
    int Serialize(MP::ByteBuffer& bytes, int offset, const MP::Dictionary<K, V>& value,
                  const MP::IFormatterResolver& r) const override {
        return MP::WritePlainMap(bytes, offset, value, r);
    }

    MP::Dictionary<K, V> Deserialize(MP::ByteView bytes, int offset, const MP::IFormatterResolver& r,
                                     int& readSize) const override {
        if (std::optional<MP::Dictionary<K, V>> slots = DeserializeMsgPackDictionary(bytes, offset, r, readSize)) {
            return std::move(*slots);
        }
        // A repeated key in a plain map is damaged data, not a choice between values.
        return MP::ReadPlainMap<MP::Dictionary<K, V>>(bytes, offset, r, readSize, true);
    }

private:
    // The older slot record, or none when the item is not one.
    std::optional<MP::Dictionary<K, V>> DeserializeMsgPackDictionary(MP::ByteView bytes, int offset,
                                                                     const MP::IFormatterResolver& r, int& readSize) const {
        using B = MP::MessagePackBinary;
        if (B::IsNil(bytes, offset)) return std::nullopt;
        int size = 0;
        uint32_t pairs = B::ReadMapHeader(bytes, offset, size);
        if (pairs != 11) return std::nullopt;
        int pos = offset + size;
        const auto& countFormatter = r.GetFormatterWithVerify<int32_t>();
        const auto& keysFormatter = r.GetFormatterWithVerify<std::optional<std::vector<K>>>();
        const auto& valuesFormatter = r.GetFormatterWithVerify<std::optional<std::vector<V>>>();
        int32_t count = 0;
        std::optional<std::vector<K>> keys;
        std::optional<std::vector<V>> values;
        bool hasCount = false, hasKeys = false, hasValues = false;
        // Index of the first key slot that was nil (the key formatter may have read it as a value).
        std::optional<size_t> firstNilKey;
        for (uint32_t i = 0; i < pairs; ++i) {
            if (B::GetMessagePackType(bytes, pos) != MP::MessagePackType::String) return std::nullopt;
            std::string_view key = B::ReadStringSegment(bytes, pos, size).view();
            pos += size;
            if (key == "count") {
                count = countFormatter.Deserialize(bytes, pos, r, size);
                hasCount = true;
            } else if (key == "keySlots") {
                keys = keysFormatter.Deserialize(bytes, pos, r, size);
                hasKeys = true;
                if constexpr (MP::NilCouldBeKeyV<K>) firstNilKey = FirstNilSlot(bytes, pos);
            } else if (key == "valueSlots") {
                values = valuesFormatter.Deserialize(bytes, pos, r, size);
                hasValues = true;
            } else {
                size = B::ReadNextBlock(bytes, pos);
            }
            pos += size;
        }
        if (!hasCount || !hasKeys || !hasValues) return std::nullopt;
        if (count < 0) throw MP::InvalidDataError("older dictionary record has a negative count: " + std::to_string(count));
        size_t n = static_cast<size_t>(count);
        if (n > 0 && (!keys || !values)) throw MP::InvalidDataError("older dictionary record has no slots for its count");
        if (n > 0 && (n > keys->size() || n > values->size())) {
            throw MP::InvalidDataError("older dictionary record counts " + std::to_string(n) + " entries but holds " +
                                       std::to_string(keys->size()) + " keys and " + std::to_string(values->size()) + " values");
        }
        if (firstNilKey && *firstNilKey < n) throw MP::ArgumentNullError("key");
        MP::Dictionary<K, V> out;
        out.reserve(n);
        for (size_t i = 0; i < n; ++i) out.insert_or_assign((*keys)[i], (*values)[i]);
        readSize = pos - offset;
        return out;
    }

    // The index of the first nil among the key slots at `offset`, which have already been read
    // once: a plain array, or the older list record whose "_items" holds them (the last
    // "_items" counts, as when the record is read).
    static std::optional<size_t> FirstNilSlot(MP::ByteView bytes, int offset) {
        using B = MP::MessagePackBinary;
        int size = 0;
        switch (B::GetMessagePackType(bytes, offset)) {
            case MP::MessagePackType::Array: {
                uint32_t n = B::ReadArrayHeader(bytes, offset, size);
                int pos = offset + size;
                for (uint32_t i = 0; i < n; ++i) {
                    if (B::IsNil(bytes, pos)) return i;
                    pos += B::ReadNextBlock(bytes, pos);
                }
                return std::nullopt;
            }
            case MP::MessagePackType::Map: {
                uint32_t pairs = B::ReadMapHeader(bytes, offset, size);
                int pos = offset + size;
                std::optional<size_t> found;
                for (uint32_t i = 0; i < pairs; ++i) {
                    bool items = B::GetMessagePackType(bytes, pos) == MP::MessagePackType::String &&
                                 B::ReadStringSegment(bytes, pos, size).view() == "_items";
                    pos += B::ReadNextBlock(bytes, pos);
                    if (items) found = FirstNilSlot(bytes, pos);
                    pos += B::ReadNextBlock(bytes, pos);
                }
                return found;
            }
            default: return std::nullopt;
        }
    }
};

// The slim map: a plain map; a repeated key keeps its last value.
template <class K, class V>
class SlimMapFormatter final : public MP::IMessagePackFormatter<MP::DictionarySlim<K, V>> {
public:
    int Serialize(MP::ByteBuffer& bytes, int offset, const MP::DictionarySlim<K, V>& value,
                  const MP::IFormatterResolver& r) const override {
        return MP::WritePlainMap(bytes, offset, value, r);
    }
    MP::DictionarySlim<K, V> Deserialize(MP::ByteView bytes, int offset, const MP::IFormatterResolver& r,
                                         int& readSize) const override {
        return MP::ReadPlainMap<MP::DictionarySlim<K, V>>(bytes, offset, r, readSize, false);
    }
};

template <class K, class V>
using DictionarySlimFormatter = SlimMapFormatter<K, V>;

}  // namespace Framework::Serialize::Formatters
