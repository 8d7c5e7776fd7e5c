#pragma once
// The bases of the editor-made tables inside a wave: a table holds its entities under "_list"
// and finds one by id with a linear search (the first match wins when two share an id); an
// entity answers its id as an int. They add lookups only: the members stay the record's own, so
// the wire form is the one its OVANI_MAP_RECORD declares.
//
//   struct EnemyPositionTable : TableBase<EnemyPositionTable, EnemyPositionTableEntity, int32_t> {
//       OVANI_MAP_RECORD(EnemyPositionTable, (List<EnemyPositionTableEntity>, _list))
//   };
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace Ovani::Table {

template <class Derived, class IDType>
struct TableEntityBase {
    int32_t GetID() const { return static_cast<int32_t>(static_cast<const Derived&>(*this).id); }
};

template <class Derived, class Entity, class EntityID>
struct TableBase {
    // The entities, empty when the table has none.
    const std::vector<Entity>& List() const {
        static const std::vector<Entity> kNone;
        const auto& list = static_cast<const Derived&>(*this)._list;
        return list ? *list : kNone;
    }
    // The first entity whose id equals `id`, or null.
    const Entity* GetEntity(EntityID id) const {
        const int32_t wanted = static_cast<int32_t>(id);
        for (const Entity& e : List()) {
            if (e.GetID() == wanted) return &e;
        }
        return nullptr;
    }
    int32_t GetID(int32_t index) const {
        const auto& list = List();
        if (index < 0 || static_cast<size_t>(index) >= list.size()) throw std::out_of_range("table index");
        return list[static_cast<size_t>(index)].GetID();
    }
};

}  // namespace Ovani::Table
