#pragma once
// A dictionary in the form a record serializer can write: its keys and its values as two lists,
// taken in enumeration order before writing and paired up again after reading (a surplus on
// either side is dropped). Its JSON is {"keys":[...],"values":[...]} (the engine's JSON utility
// calls the two hooks).
#include <algorithm>
#include <vector>

#include "engine/core/Members.h"
#include "engine/core/OrderedDictionary.h"

namespace Ovani {

template <class K, class V>
class DictionarySerializer {
public:
    using Dictionary = Engine::OrderedDictionary<K, V>;

    DictionarySerializer() = default;
    explicit DictionarySerializer(Dictionary dictionary) : Target(std::move(dictionary)) {}

    Dictionary Target;
    std::vector<K> keys;
    std::vector<V> values;

    void OnBeforeSerialize() {
        keys.clear();
        values.clear();
        keys.reserve(Target.Count());
        values.reserve(Target.Count());
        for (const auto& [k, v] : Target) {
            keys.push_back(k);
            values.push_back(v);
        }
    }

    void OnAfterDeserialize() {
        const size_t n = std::min(keys.size(), values.size());
        Dictionary made;
        for (size_t i = 0; i < n; ++i) made.Set(keys[i], values[i]);
        Target = std::move(made);
    }

    OVANI_RECORD(DictionarySerializer, Field("keys", &DictionarySerializer::keys),
                 Field("values", &DictionarySerializer::values));
};

}  // namespace Ovani
