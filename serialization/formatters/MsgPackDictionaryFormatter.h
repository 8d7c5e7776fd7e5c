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
        MP::Dictionary<K, V> out;
        out.reserve(n);
        for (size_t i = 0; i < n; ++i) out.insert_or_assign((*keys)[i], (*values)[i]);
        readSize = pos - offset;
        return out;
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
