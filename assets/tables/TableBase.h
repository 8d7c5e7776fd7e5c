#pragma once
// Editor-made tables: an ordered list of entities, each with an id, looked up linearly by id
// (first match wins). Ids are enums over 32-bit signed values or plain 32-bit integers; an
// unsigned id above 2^31-1 has no signed form and matches nothing.
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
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

template <class Entity, class EntityID>
class TableBase : public Engine::DataAsset, public ITableBase {
public:
    using Engine::DataAsset::DataAsset;
    using EntityType = Entity;
    using KeyType = EntityID;

    std::vector<Entity> list;

    const std::vector<Entity>& List() const { return list; }

    // The first entity whose id equals the key, or none.
    const Entity* GetEntity(EntityID key) const {
        const std::optional<int32_t> wanted = detail::ToTableId(key);
        if (!wanted) {
            Engine::Debug::LogError("Table key " + std::to_string(static_cast<int64_t>(key)) +
                                    " is out of the signed 32-bit range");
            return nullptr;
        }
        for (const Entity& e : list) {
            if (e.TryGetID() == wanted) return &e;
        }
        return nullptr;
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
