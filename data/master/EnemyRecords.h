#pragma once
// Master records of enemies: kinds, parameters, obstacles, turn skills and types.
#include <cstdint>
#include <string>

#include "data/master/MasterEnums.h"
#include "serialization/Packable.h"

namespace Ovani::Master {

// Behaviour of one kind of enemy (table "enemies").
struct Enemy : Framework::IPackable, Framework::IUnpackable<Enemy> {
    OVANI_PACKABLE(Enemy,
        (1, uint32_t, Id),
        (2, uint32_t, CardChargeValue),
        (3, bool, IsReflect),
        (4, bool, IsImmuneTransfix),
        (5, bool, IsAcceleration),
        (6, bool, IsWaitStartFrameRandom),
        (7, bool, IsDropTreasure),
        (8, bool, IsHideLifeGauge),
        (9, bool, IsHideDamageValue),
        (10, bool, IsNotBlowDead),
        (11, uint32_t, PenetrationLevel),
        (12, uint32_t, EnemyTypeId),
        (13, uint32_t, TargetLevel))
};

// The strength of an enemy as placed in a wave (table "enemy_parameters").
struct EnemyParameter : Framework::IPackable, Framework::IUnpackable<EnemyParameter> {
    OVANI_PACKABLE(EnemyParameter,
        (1, uint32_t, Id),
        (2, uint32_t, EnemyTableId),
        (3, ::Ovani::Master::CardAttribute, Attribute),
        (4, uint32_t, HpGaugeSize),
        (5, uint32_t, MinLife),
        (6, uint32_t, MaxLife),
        (7, int32_t, Param1),
        (8, int32_t, Param2),
        (9, int32_t, Param3),
        (10, int32_t, Param4),
        (11, int32_t, Param5),
        (12, int32_t, Param6),
        (13, int32_t, Param7),
        (14, int32_t, Param8),
        (15, int32_t, Param9),
        (16, int32_t, Param10),
        (17, uint32_t, MinAtk),
        (18, uint32_t, MaxAtk))
};

// An obstacle that an enemy places on the field (table "enemy_obstacles").
struct EnemyObstacle : Framework::IPackable, Framework::IUnpackable<EnemyObstacle> {
    OVANI_PACKABLE(EnemyObstacle,
        (1, uint32_t, Id),
        (2, uint32_t, ObjectId),
        (3, std::string, Name),
        (4, int32_t, Param1),
        (5, int32_t, Param2),
        (6, int32_t, Param3),
        (7, int32_t, Param4),
        (8, int32_t, Param5),
        (9, int32_t, Param6),
        (10, int32_t, Param7),
        (11, int32_t, Param8),
        (12, int32_t, Param9),
        (13, int32_t, Param10))
};

// One skill an enemy uses on its turn (table "enemy_turn_skills").
struct EnemyTurnSkill : Framework::IPackable, Framework::IUnpackable<EnemyTurnSkill> {
    OVANI_PACKABLE(EnemyTurnSkill,
        (1, uint32_t, Id),
        (2, uint32_t, InfoId),
        (3, uint32_t, TurnAttackPriority),
        (4, std::string, Name),
        (5, int32_t, Param1),
        (6, int32_t, Param2),
        (7, int32_t, Param3),
        (8, int32_t, Param4),
        (9, int32_t, Param5),
        (10, int32_t, Param6),
        (11, int32_t, Param7),
        (12, int32_t, Param8),
        (13, int32_t, Param9),
        (14, int32_t, Param10),
        (15, uint32_t, ResourceId),
        (16, uint32_t, Size),
        (17, uint32_t, EnemySkillId))
};

// What the player is told about a turn skill (table "enemy_turn_skill_infos").
struct EnemyTurnSkillInfo : Framework::IPackable, Framework::IUnpackable<EnemyTurnSkillInfo> {
    OVANI_PACKABLE(EnemyTurnSkillInfo,
        (1, uint32_t, Id),
        (2, std::string, Name),
        (3, std::string, Description),
        (4, uint32_t, IconId))
};

// The name of a kind of enemy (table "enemy_types").
struct EnemyType : Framework::IPackable, Framework::IUnpackable<EnemyType> {
    OVANI_PACKABLE(EnemyType,
        (1, uint32_t, Id),
        (2, std::string, Name))
};

}  // namespace Ovani::Master
