#pragma once
// What the enemy manager asks of the spider boss and its legs when the boss's attack message
// (room event 1061) arrives: the legs that stay at the boss are buffed, then the boss takes the
// message. The kinds implement them; the manager finds them by cast.
#include "net/room/events/EventRecords.h"

namespace Ovani::Battle {

class IEnemySpiderBoss {
public:
    virtual ~IEnemySpiderBoss() = default;
    virtual void SkillAttack(const EnemySpiderBossAttackParam& param) = 0;
};

class IEnemySpiderBossLeg {
public:
    virtual ~IEnemySpiderBossLeg() = default;
    // The leg walks away by its turn skill instead of staying at the boss.
    virtual bool IsSeparateLegSkill() const = 0;
    // True when the leg took the buff (it is neither dead nor leaving).
    virtual bool SpiderBuffAdd(const EnemySpiderBossAttackParam& param) = 0;
};

}  // namespace Ovani::Battle
