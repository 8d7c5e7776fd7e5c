#pragma once
// The numbered states and kinds that the room's events carry as plain int32 values and the
// battle acts on: the one definition for the battle's folders and for the room.
#include <cstdint>

namespace Ovani {

// The state of a field object.
enum class ObjectState : int32_t {
    Invalid = 0, Wait = 1, Move = 2, Jump = 3, Attack = 4, Damage = 5, Dead = 6, Stop = 7, Appear = 8, DisAppear = 9,
    Sleep = 10, Shot = 11, EventDead = 12, Reappear = 13, ShotWait = 14, PlayerChange = 15, ContinuousAttack = 16,
    ChargeWait = 17, TurnAttack = 18, Event = 19, RandaDamage = 20, SkillAfterDead = 21,
};
inline constexpr int32_t kObjectStateMax = 21;

// The category of a field object.
enum class ObjectTypeID : int32_t {
    Invalid = 0, Player = 1, Enemy = 2, Boss = 3, Item = 4, Ball = 5, BallSkill = 6, Bullet = 7, Placement = 8,
    EventCharacter = 9, General = 10,
};
inline constexpr int32_t kObjectTypeIdMax = 10;

// The judgement of a swing, kept in the ball.
enum class JudgeID : int32_t {
    Invalid = 0, None = 1, Just = 2, Early = 3, Late = 4, LateBackNear = 5, LateBackFar = 6, ChargeJust1 = 7, ChargeJust2 = 8,
    Miss = 9, Damage = 10,
};
inline constexpr int32_t kJudgeIdMax = 10;

enum class ObstacleID : int32_t {
    None = 0, SlowDownBarrier = 1, WarpHole = 2, VortexField = 3, MagnetField = 4, WindZoneRadial = 5, WindZoneDirectional = 6,
    DamageWall = 7, Spike = 8, SpiderWeb = 9, Cyclone = 10, GhostLightZone = 11, TimePenaltyWall = 12,
};

enum class BallSkillShotType : int32_t { Normal = 0, Artillery = 1 };

// The floor signatures of the stage background.
enum class BGSignatureID : int32_t {
    Invalid = 0, Warning = 1, BossWarning = 2, EnemyAnnihilation = 3, LastCount0 = 4, LastCount1 = 5, LastCount2 = 6,
    LastCount3 = 7, AntiSkillWave = 8, EnemySkillDecStockBall = 9, WaveClear = 10,
};
inline constexpr int32_t kBGSignatureIdMax = 10;

// How a damage number is styled.
enum class InGameDamageCondition : int32_t { Normal = 0, Heal = 1, Guard = 2, Resist = 3, Weak = 4, Killer = 5, Critical = 6 };
inline constexpr int32_t kInGameDamageConditionMax = 6;

// One player's timing on the team-skill gauge.
enum class TimingJudge : int32_t { Nice = 0, Great = 1, Perfect = 2 };
inline constexpr int32_t kTimingJudgeMax = 2;

// The enemy base's damage effects; a received value outside 1..5 counts as None.
enum class DamageEffectType : int32_t { None = 0, Randa = 1, Launch = 2, LaunchNoEffect = 3, Landing = 4, LandingNoEffect = 5 };

// The enemy pranks of the battle state that runs them.
enum class PrankList : int32_t { SealedSkillPanel = 2 };

// Ids named by other layers (the battle's states, the effect and sound tables, the ability
// triggers); the room passes their numbers on.
enum class GameStateID : int32_t;
enum class EffectID : int32_t;
enum class SoundID : int32_t;
enum class AbilityTriggerID : int32_t;

}  // namespace Ovani
