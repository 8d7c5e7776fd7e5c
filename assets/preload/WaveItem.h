#pragma once
// A decoded wave of a quest as the pools see it: the four id lists its assets are found by, and
// how many of a kind to make ahead. The battle's wave record implements it.
#include <cstdint>
#include <span>

#include "assets/objectpool/PoolTables.h"

namespace Ovani {

class IWaveItem {
public:
    virtual ~IWaveItem() = default;
    // Each a list of distinct ids, the record's own: it lasts as long as the record.
    virtual std::span<const ObjectID> GetEnemyObjectIDList() const = 0;
    virtual std::span<const ObjectID> GetEnemyObstacleObjectIDList() const = 0;
    virtual std::span<const ObjectID> GetPlacementObjectIDList() const = 0;
    virtual std::span<const EnemySkillID> GetEnemySkillIDList() const = 0;
    // How many instances of the kind the pools make ahead when the wave has loaded (at least
    // one): the wave's own count of it where the record knows one.
    virtual int32_t InstanceCountOf(ObjectID /*id*/) const { return 1; }
};

}  // namespace Ovani
