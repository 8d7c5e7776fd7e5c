#pragma once
// The JSON form of a DictionarySerializer: {"keys":[...],"values":[...]}. Include only where a
// dictionary is written or read; keys and values must be types the JSON library converts.
#include <nlohmann/json.hpp>

#include <string>

#include "app/common/DictionarySerializer.h"

namespace Ovani {

template <class K, class V>
std::string ToJson(DictionarySerializer<K, V>& serializer) {
    serializer.OnBeforeSerialize();
    nlohmann::json doc = {{"keys", serializer.keys}, {"values", serializer.values}};
    return doc.dump();
}

// Throws on text that is not such an object; the serializer is then left as it was.
template <class K, class V>
void FromJson(const std::string& text, DictionarySerializer<K, V>& serializer) {
    const nlohmann::json doc = nlohmann::json::parse(text);
    auto keys = doc.at("keys").get<std::vector<K>>();
    auto values = doc.at("values").get<std::vector<V>>();
    serializer.keys = std::move(keys);
    serializer.values = std::move(values);
    serializer.OnAfterDeserialize();
}

}  // namespace Ovani
