#pragma once
// Editor-made tables: an ordered list of entities, each with an id, looked up by id (the first
// entity of the list with that id wins). Ids are enums over 32-bit signed values or plain 32-bit
// integers; an unsigned id above 2^31-1 has no signed form and matches nothing.
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/AssetTypes.h"
#include "engine/core/Debug.h"

namespace Ovani {

namespace detail {
template <class IDType>
std::optional<int32_t> ToTableId(IDType id) {
    if constexpr (std::is_enum_v<IDType>) {
        return ToTableId(static_cast<std::underlying_type_t<IDType>>(id));
    } else if constexpr (std::is_unsigned_v<IDType>) {
        if (id > static_cast<IDType>(std::numeric_limits<int32_t>::max())) return std::nullopt;
        return static_cast<int32_t>(id);
    } else {
        return static_cast<int32_t>(id);
    }
}
}  // namespace detail

class ITableEntity {
public:
    virtual ~ITableEntity() = default;
    virtual int32_t GetID() const = 0;
};

template <class IDType>
class TableEntityBase : public ITableEntity {
public:
    IDType id{};
    // The id as a signed 32-bit value; an unsigned id out of that range is an overflow.
    int32_t GetID() const override {
        auto v = detail::ToTableId(id);
        if (!v) throw std::overflow_error("table id " + std::to_string(static_cast<uint64_t>(id)) + " out of range");
        return *v;
    }
    std::optional<int32_t> TryGetID() const { return detail::ToTableId(id); }
};

class ITableBase {
public:
    virtual ~ITableBase() = default;
    virtual int32_t GetID(int32_t index) const = 0;
};

// The entity list of a table: read like a vector, changed only through calls that keep the
// table's index of first places by id in step, so that a look-up is one probe and still gives
// the first entity of the list with the id.
template <class Entity>
class TableList {
public:
    TableList() = default;
    TableList(std::initializer_list<Entity> entities) : items_(entities) { Reindex(); }
    TableList(const TableList&) = default;
    TableList(TableList&&) noexcept = default;
    TableList& operator=(const TableList&) = default;
    TableList& operator=(TableList&&) noexcept = default;
    TableList& operator=(std::vector<Entity> entities) {
        items_ = std::move(entities);
        Reindex();
        return *this;
    }
    TableList& operator=(std::initializer_list<Entity> entities) { return *this = std::vector<Entity>(entities); }

    void push_back(Entity entity) {
        items_.push_back(std::move(entity));
        Note(items_.size() - 1);
    }
    void clear() {
        items_.clear();
        firstById_.clear();
    }
    // Any other change: made to the vector itself, after which the index is made again.
    template <class Change>
    void Edit(Change change) {
        change(items_);
        Reindex();
    }

    const std::vector<Entity>& items() const { return items_; }
    operator const std::vector<Entity>&() const { return items_; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const Entity& operator[](size_t i) const { return items_[i]; }
    const Entity& front() const { return items_.front(); }
    const Entity& back() const { return items_.back(); }

    // The first entity with that id, or none.
    const Entity* Find(int32_t id) const {
        auto it = firstById_.find(id);
        return it == firstById_.end() ? nullptr : &items_[it->second];
    }

private:
    void Note(size_t place) {
        // An id without a signed form matches no key; a later entity of a known id is not first.
        if (const std::optional<int32_t> id = items_[place].TryGetID()) firstById_.emplace(*id, static_cast<uint32_t>(place));
    }
    void Reindex() {
        firstById_.clear();
        firstById_.reserve(items_.size());
        for (size_t i = 0; i < items_.size(); ++i) Note(i);
    }

    std::vector<Entity> items_;
    std::unordered_map<int32_t, uint32_t> firstById_;
};

template <class Entity, class EntityID>
class TableBase : public Engine::DataAsset, public ITableBase {
public:
    using Engine::DataAsset::DataAsset;
    using EntityType = Entity;
    using KeyType = EntityID;

    TableList<Entity> list;

    const std::vector<Entity>& List() const { return list.items(); }

    // The first entity whose id equals the key, or none.
    const Entity* GetEntity(EntityID key) const {
        const std::optional<int32_t> wanted = detail::ToTableId(key);
        if (!wanted) {
            Engine::Debug::LogError("Table key " + std::to_string(static_cast<int64_t>(key)) +
                                    " is out of the signed 32-bit range");
            return nullptr;
        }
        return list.Find(*wanted);
    }

    int32_t GetID(int32_t index) const override {
        if (index < 0 || static_cast<size_t>(index) >= list.size()) throw std::out_of_range("table index");
        return list[static_cast<size_t>(index)].GetID();
    }

    // True when no two entities share an id; else the first repeated id.
    bool CheckKeyUniqueness(int32_t& repeatedKey) const {
        for (const Entity& e : list) {
            const int32_t id = e.GetID();
            int count = 0;
            for (const Entity& other : list) count += other.GetID() == id ? 1 : 0;
            if (count > 1) {
                repeatedKey = id;
                return false;
            }
        }
        repeatedKey = -1;
        return true;
    }
};

}  // namespace Ovani
