/*
 * Gives each enemy condition its own bit, so that flags join through operator| and reach plain
 * integer masks through Bits. Because the saved word holds these numbers, changing the value of a
 * flag would change what an existing record means.
 */
#pragma once
// The enemy's flag set: one 32-bit word, saved whole in its suspend record.
#include <cstdint>

namespace Ovani::Battle {

enum class EnemyFlags : int32_t {
    None = 0,
    DeadAsTheLastEnemy = 1,
    DisAppeared = 2,
    RandomEntry = 4,
    RandomDispOk = 8,
    Vanishing = 16,
    LaunchEffecting = 32,
    BallPause = 64,
    AfterDead = 128,
    ChildOnlyRanda = 256,
    DisableLinkDamage = 512,
    StrongAttack = 1024,
    Reflect = 2048,
    ImmuneTransfix = 4096,
    Acceleration = 8192,
    HideLifeGauge = 16384,
    HideDamageValue = 32768,
    AttachTargetMarker = 65536,
    WaveClearTarget = 131072,
    ProcessingActiveSkill = 262144,
    EventMoveIsReachToTarget = 524288,
    NotBlowDead = 1048576,
    DeckHPAttack = 2097152,
    SkillAfterDamage = 4194304,
    DropTreasure = 8388608,
    RandaNoDamageMotion = 16777216,
    HpGuageHideBoss = 33554432,
    ProcessingTurnSkill = 67108864,
    SetEventDead = 134217728,
    AddObstacle = 268435456,
    HideObstacle = 536870912,
};

// Keeps the bits of both sides: RandomEntry | RandomDispOk is 4 | 8 = 12. The casts are needed
// because a scoped enum has no built-in bitwise operators.
constexpr EnemyFlags operator|(EnemyFlags a, EnemyFlags b) {
    return static_cast<EnemyFlags>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr int32_t Bits(EnemyFlags f) { return static_cast<int32_t>(f); }

}  // namespace Ovani::Battle
