#pragma once
// The numbers of the master ability effects: when an effect applies (its trigger) and what it
// changes (its effect type). The room passes trigger numbers on as the opaque AbilityTriggerID
// of net/ports/BattleIds.h; this is its one full definition.
#include <cstdint>

#include "net/ports/BattleIds.h"

namespace Ovani {

enum class AbilityTriggerID : int32_t {
    None = 0,
    AlWays = 1,
    AdvantageAttribute = 2,
    MoreCombo = 3,
    JustShot = 4,
    ServiceShot = 5,
    FirstShot = 6,
    FewerEnemy = 7,
    GameStart = 8,
    AdvantageousPassion = 9,
    AdvantageousCool = 10,
    AdvantageousNatural = 11,
    AdvantageousHappiness = 12,
    AdvantageousMysterious = 13,
};

enum class AbilityEffectID : int32_t {
    None = 0,
    UpAttackPower = 1,
    UpCriticalDamage = 2,
    UpSpecialMoveDamage = 3,
    UpPlayerSkillDamage = 4,
    UpSpecialMoveGage = 5,
    UpSpecialMoveGageRise = 6,
    UpBallSpeed = 7,
    UpComboCount = 8,
    UpRewardBoost = 9,
    UpGetGold = 10,
    UpExp = 11,
    DownAttackPower = 12,
    DownCriticalDamage = 13,
    DownSpecialMoveDamage = 14,
    DownPlayerSkillDamage = 15,
    DownSpecialMoveGage = 16,
    DownSpecialMoveGageRise = 17,
    DownBallSpeed = 18,
    DownComboCount = 19,
    DownRewardBoost = 20,
    DownGetGold = 21,
    DownExp = 22,
    ShotBreakSlowDownFloor = 23,
    ShotBreakSpike = 24,
    ShotBreakWarpHole = 25,
    ShotBreakDamageWall = 26,
    CollisionBreakSlowDownFloor = 27,
    CollisionBreakSpike = 28,
    CollisionBreakWarpHole = 29,
    CollisionBreakDamageWall = 30,
    CollisionBreakTimePenaltyWall = 31,
    UpAttackPowerRate = 32,
    DownAttackPowerRate = 33,
};

// Who an effect is granted to when the battle card's list is put together; the evaluation does
// not read it.
enum class AbilityTargetID : int32_t { None = 0, EffectiveMyself = 1, EffectiveParty = 2, EffectiveSeries = 3, EffectiveAtribute = 4 };

}  // namespace Ovani
