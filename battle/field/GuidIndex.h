#pragma once
// A Guid index beside a registry's list of handles: a field holds a few hundred objects and is
// searched by Guid for every event that names one, where a walk of the list costs ten times a
// hash look-up. The list stays the order of record; the index answers what a walk from its front
// would: the first listed live object with that Guid. Every object made on the field brings a
// new Guid, so the map's nodes are kept when an entry goes and taken again by the next entry,
// instead of one allocation for each object made. The nodes, the buckets and the spare list come
// from recycled blocks: each battle's registries are new, and would otherwise take their first
// nodes from the heap battle after battle. Nothing walks the map, so how it is laid out never
// reaches the battle.
#include <cstdint>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/Guid.h"
#include "engine/core/Object.h"
#include "engine/core/RecycledFrames.h"

namespace Ovani {

struct GuidHash {
    size_t operator()(const Engine::Guid& g) const {
        const auto b = g.ToByteArray();
        uint64_t lo = 0, hi = 0;
        std::memcpy(&lo, b.data(), 8);
        std::memcpy(&hi, b.data() + 8, 8);
        return static_cast<size_t>((lo * 0x9E3779B97F4A7C15ull) ^ hi);
    }
};

template <class T>
class GuidIndex {
public:
    GuidIndex() = default;
    // A copy (a cloned registry's) holds the entries; the spare nodes stay with their own index.
    GuidIndex(const GuidIndex& other) : map_(other.map_) {}
    GuidIndex& operator=(const GuidIndex& other) {
        map_ = other.map_;
        return *this;
    }
    GuidIndex(GuidIndex&&) noexcept = default;
    GuidIndex& operator=(GuidIndex&&) noexcept = default;

    // After the object was appended to its list: an earlier live object of that Guid keeps it.
    void Add(T* object) {
        if (!object) return;
        const Engine::Guid guid = object->guid();
        if (auto it = map_.find(guid); it != map_.end()) {
            if (!Holds(it->second, guid)) it->second = Engine::Ref<T>(object);
            return;
        }
        if (spare_.empty()) {
            map_.emplace(guid, Engine::Ref<T>(object));
            return;
        }
        Node node = std::move(spare_.back());
        spare_.pop_back();
        node.key() = guid;
        node.mapped() = Engine::Ref<T>(object);
        map_.insert(std::move(node));
    }
    // After the object left its list (of handles, whatever its storage): the next listed object
    // of that Guid, if any, takes over.
    template <class List>
    void Remove(const T* object, const List& list) {
        if (!object) return;
        const Engine::Guid guid = object->guid();
        auto it = map_.find(guid);
        if (it == map_.end() || (Holds(it->second, guid) && it->second.get() != object)) return;
        Node node = map_.extract(it);
        node.mapped() = Engine::Ref<T>();
        for (const auto& ref : list) {
            if (auto* other = ref.get(); other && other != object && other->guid() == guid) {
                node.mapped() = Engine::Ref<T>(other);
                map_.insert(std::move(node));
                return;
            }
        }
        spare_.push_back(std::move(node));
    }
    T* Find(const Engine::Guid& guid) const {
        auto it = map_.find(guid);
        if (it == map_.end()) return nullptr;
        T* o = it->second.get();
        return o && o->guid() == guid ? o : nullptr;
    }
    void Clear() {
        map_.clear();
        spare_.clear();
    }
    size_t size() const { return map_.size(); }

private:
    static bool Holds(const Engine::Ref<T>& slot, const Engine::Guid& guid) {
        T* o = slot.get();
        return o && o->guid() == guid;
    }
    using Entry = std::pair<const Engine::Guid, Engine::Ref<T>>;
    using Map = std::unordered_map<Engine::Guid, Engine::Ref<T>, GuidHash, std::equal_to<Engine::Guid>,
                                   Engine::RecycledFrames::Allocator<Entry>>;
    using Node = typename Map::node_type;
    Map map_;
    Engine::RecycledFrames::Vector<Node> spare_;  // nodes of entries gone, emptied, for the next ones
};

}  // namespace Ovani
