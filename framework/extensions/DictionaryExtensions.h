#pragma once
// Map helpers for any map with find/emplace and operator[].
#include <utility>

struct DictionaryExtensions {
    template <class Map, class K, class V>
    static void AddOrReplace(Map& map, K&& key, V&& value) {
        map[std::forward<K>(key)] = std::forward<V>(value);
    }
    // An existing value stays.
    template <class Map, class K, class V>
    static void AddOrSkip(Map& map, K&& key, V&& value) {
        if (map.find(key) == map.end()) map.emplace(std::forward<K>(key), std::forward<V>(value));
    }
};
