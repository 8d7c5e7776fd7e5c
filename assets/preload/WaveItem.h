#pragma once
// A decoded wave of a quest as the pools see it: the four id lists its assets are found by. The
// battle's wave record implements it.
#include <vector>

#include "assets/objectpool/PoolTables.h"

namespace Ovani {

class IWaveItem {
public:
    virtual ~IWaveItem() = default;
    // Each a new list of distinct ids.
    virtual std::vector<ObjectID> GetEnemyObjectIDList() const = 0;
    virtual std::vector<ObjectID> GetEnemyObstacleObjectIDList() const = 0;
    virtual std::vector<ObjectID> GetPlacementObjectIDList() const = 0;
    virtual std::vector<EnemySkillID> GetEnemySkillIDList() const = 0;
};

}  // namespace Ovani
