#pragma once
// The id -> resource look-ups of the pool's bullets and balls, one row per kind of owner: which
// loaded editor table holds the owner, which array of its entity lists the owner's objects, which
// of an object's resource tables a size picks, and the texts of each way a look-up can fail. A
// new kind of owner (an actuator, an enemy kind) adds a row in BulletLookupTable.cpp and names
// its id type below; the pool's GetBulletObjectID and GetBulletResource serve it unchanged.
#include <cstdint>

#include "assets/objectpool/PoolTables.h"

namespace Framework::Utility::ObjectPool {

class ObjectPoolManager;

enum class BulletOwner : int32_t { PlayerSkill, EnemyExtra, EnemySkill, BallSkill };

// The kind of owner an id names.
template <class OwnerID>
struct BulletOwnerOf;
template <>
struct BulletOwnerOf<Ovani::PlayerSkillID> {
    static constexpr BulletOwner kind = BulletOwner::PlayerSkill;
};
template <>
struct BulletOwnerOf<Ovani::ObjectID> {  // an enemy's extra objects
    static constexpr BulletOwner kind = BulletOwner::EnemyExtra;
};
template <>
struct BulletOwnerOf<Ovani::EnemySkillID> {
    static constexpr BulletOwner kind = BulletOwner::EnemySkill;
};
template <>
struct BulletOwnerOf<Ovani::BallSkillID> {
    static constexpr BulletOwner kind = BulletOwner::BallSkill;
};

class BulletLookupTable {
public:
    // The table every pool reads.
    static const BulletLookupTable& Get();

    // The object id at `index` of the owner's objects, or Invalid (logged: the table not loaded
    // always, a missing owner or index when logDetails).
    Ovani::ObjectID ObjectIdAt(const ObjectPoolManager& pools, BulletOwner kind, int32_t owner, int32_t index,
                               bool logDetails) const;
    // The scene-object reference at `index` of entity `resourceID` of the resource table that the
    // owner's `object` names for `size` (a kind with one resource table per object ignores it),
    // or nullptr. A fault of the resource table itself is always logged, the rest when asked.
    const Engine::AssetReference* Reference(const ObjectPoolManager& pools, BulletOwner kind, int32_t owner,
                                            Ovani::ObjectID object, Ovani::BulletResourceSize size,
                                            uint32_t resourceID, int32_t index, bool doErrorIfNotFound) const;

    struct Row;

private:
    BulletLookupTable() = default;
};

}  // namespace Framework::Utility::ObjectPool
