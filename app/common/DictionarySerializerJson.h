#pragma once
// The JSON form of a DictionarySerializer, {"keys":[...],"values":[...]}, through the engine's
// JSON utility. Keys and values may be any type that utility writes (numbers, strings, records).
#include <string>
#include <string_view>

#include "app/common/DictionarySerializer.h"
#include "engine/json/JsonUtility.h"

namespace Ovani {

template <class K, class V>
std::string ToJson(DictionarySerializer<K, V>& serializer) {
    return Engine::JsonUtility::ToJson(serializer);
}

// Throws Engine::JsonException on text that is not such an object; the serializer is then left
// as it was.
template <class K, class V>
void FromJson(std::string_view text, DictionarySerializer<K, V>& serializer) {
    serializer = Engine::JsonUtility::FromJson<DictionarySerializer<K, V>>(text);
}

}  // namespace Ovani
