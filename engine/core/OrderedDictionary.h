#pragma once
// A dictionary that enumerates in insertion order, for the places where the game shows or sends
// entries in the order they were added. Removing keeps the order of the rest; a replaced value
// keeps its place; a key added again after removal goes to the end.
#include <tsl/ordered_map.h>

#include <functional>
#include <string_view>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Exceptions.h"

namespace Engine {

template <class K, class V, class Hash = std::hash<K>, class KeyEqual = std::equal_to<K>>
class OrderedDictionary {
    using Map = tsl::ordered_map<K, V, Hash, KeyEqual>;

public:
    using const_iterator = typename Map::const_iterator;
    using iterator = typename Map::iterator;

    // What dict[key] gives: assigning adds or replaces; reading a missing key throws
    // KeyNotFoundException, as the runtime's indexer does.
    class Indexer {
    public:
        // The key is copied: `auto v = dict[key]` must not keep a reference to a temporary.
        Indexer(OrderedDictionary& owner, const K& key) : owner_(owner), key_(key) {}
        Indexer& operator=(V value) {
            owner_.Set(key_, std::move(value));
            return *this;
        }
        operator const V&() const { return owner_.At(key_); }  // NOLINT: reads like the value
        V& get() const { return owner_.At(key_); }
        V* operator->() const { return &owner_.At(key_); }

    private:
        OrderedDictionary& owner_;
        K key_;
    };

    OrderedDictionary() = default;
    OrderedDictionary(std::initializer_list<std::pair<K, V>> items) {
        for (const auto& [k, v] : items) Add(k, v);
    }

    size_t Count() const { return map_.size(); }
    bool Empty() const { return map_.empty(); }
    bool ContainsKey(const K& key) const { return map_.find(key) != map_.end(); }
    bool ContainsValue(const V& value) const {
        for (const auto& entry : map_)
            if (entry.second == value) return true;
        return false;
    }

    bool TryGetValue(const K& key, V& value) const {
        auto it = map_.find(key);
        if (it == map_.end()) return false;
        value = it->second;
        return true;
    }
    V* Find(const K& key) {
        auto it = map_.find(key);
        return it == map_.end() ? nullptr : &it.value();
    }
    const V* Find(const K& key) const {
        auto it = map_.find(key);
        return it == map_.end() ? nullptr : &it->second;
    }

    // KeyNotFoundException for a missing key.
    V& At(const K& key) {
        auto it = map_.find(key);
        if (it == map_.end()) ThrowMissing(key);
        return it.value();
    }
    const V& At(const K& key) const {
        auto it = map_.find(key);
        if (it == map_.end()) ThrowMissing(key);
        return it->second;
    }
    Indexer operator[](const K& key) { return Indexer(*this, key); }
    const V& operator[](const K& key) const { return At(key); }

    // ArgumentException when the key is already there.
    void Add(const K& key, V value) {
        if (!map_.try_emplace(key, std::move(value)).second)
            throw ArgumentException("An item with the same key has already been added. Key: " + KeyText(key));
    }
    bool TryAdd(const K& key, V value) { return map_.try_emplace(key, std::move(value)).second; }
    // Adds, or replaces the value in its place.
    void Set(const K& key, V value) { map_.insert_or_assign(key, std::move(value)); }

    bool Remove(const K& key) { return map_.erase(key) > 0; }
    bool Remove(const K& key, V& removed) {
        auto it = map_.find(key);
        if (it == map_.end()) return false;
        removed = std::move(it.value());
        map_.erase(it);
        return true;
    }
    void Clear() { map_.clear(); }

    std::vector<K> Keys() const {
        std::vector<K> keys;
        keys.reserve(map_.size());
        for (const auto& entry : map_) keys.push_back(entry.first);
        return keys;
    }
    std::vector<V> Values() const {
        std::vector<V> values;
        values.reserve(map_.size());
        for (const auto& entry : map_) values.push_back(entry.second);
        return values;
    }
    // The entry at a position of the order (ArgumentOutOfRangeException past the end).
    const std::pair<K, V>& ElementAt(size_t index) const {
        if (index >= map_.size()) throw ArgumentOutOfRangeException("Index was out of range.");
        return *map_.nth(index);
    }

    const_iterator begin() const { return map_.begin(); }
    const_iterator end() const { return map_.end(); }
    // Mutable iteration: change values through it.value().
    iterator begin() { return map_.begin(); }
    iterator end() { return map_.end(); }

private:
    static std::string KeyText(const K& key) {
        if constexpr (std::is_convertible_v<const K&, std::string_view>) {
            return std::string(std::string_view(key));
        } else if constexpr (std::is_arithmetic_v<K>) {
            return std::to_string(key);
        } else if constexpr (std::is_enum_v<K>) {
            return std::to_string(static_cast<std::underlying_type_t<K>>(key));
        } else {
            return "?";
        }
    }
    [[noreturn]] static void ThrowMissing(const K& key) {
        throw KeyNotFoundException("The given key '" + KeyText(key) + "' was not present in the dictionary.");
    }

    Map map_;
};

}  // namespace Engine
