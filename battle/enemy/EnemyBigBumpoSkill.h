#pragma once
// What the big-bumpo attack skill asks of the big bumpo its message names: start the charged
// attack now (the enemy manager's `BigBumpoAttack` finds it by group, root data and entry index).
#include "net/room/events/EventRecords.h"

namespace Ovani::Battle {

class IEnemyBigBumpoSkill {
public:
    virtual ~IEnemyBigBumpoSkill() = default;
    virtual void SkillAttack(const EnemyBigBumpoAttackParam& param) = 0;
};

}  // namespace Ovani::Battle
