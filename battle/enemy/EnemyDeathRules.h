#pragma once
// How an enemy's death plays and what it ends: the timings of the vanish performance (an
// ordinary enemy's short fade, the final boss's whiteout and slow vanish), the pauses the battle
// waits after them, the blow that throws a dead enemy away, and which effect a death sets off in
// its wave (the wave's last group down, the boss down, or nothing).
#include <cstdint>

#include "engine/math/Vector.h"
#include "net/room/RoomEventRecords.h"

namespace Ovani::EnemyDeathRules {

// An enemy asset's vanish timings, at their compiled defaults.
struct VanishSettings {
    float vanishHeightRate = 0.5f;
    float vanishScaleRate = 1.0f;
    float wimpVanishDelayTime = 0.25f;
    float wimpVanishDuration = 0.25f;
    float deadPerformanceDelayTime = 0.3f;
    float deadPerformanceOffsetTime = 1.0f;
    float whiteoutDuration = 0.25f;
    float bossVanishDelayTime = 0.75f;
    float bossVanishDuration = 0.5f;
    float bossVanishSlowThreshold = 0.5f;
    float bossVanishSlowScale = 0.3f;

    // How long the wave result waits after an ordinary enemy's death (1.75 s by default).
    float WimpDeadPerformanceTime() const {
        return wimpVanishDelayTime + whiteoutDuration + bossVanishDelayTime + bossVanishDuration;
    }
    // How long the battle's finish waits after the final boss's death (0.8 s by default).
    float BossDeadPerformanceTime() const {
        return deadPerformanceDelayTime + whiteoutDuration + bossVanishDelayTime + bossVanishDuration -
               deadPerformanceOffsetTime;
    }
    // The boss-dead event's forced time scale at share `s` of the boss vanish (0: not forced).
    float BossVanishTimeScale(float s) const { return s < bossVanishSlowThreshold ? bossVanishSlowScale : 0.0f; }
};

// The speed a dead enemy is blown away with: a twelfth of a unit per step along its push, a sixth
// up; none for an enemy that is not blown away or for the final boss.
Engine::Vector3 DeadBlowSpeed(const Engine::Vector3& addForce, bool notBlowDead, bool isLastWaveBossDead);

// Seconds to the top of the blow at that upward speed under that gravity (0 without gravity).
float DeadBlowTopReachTime(float speedY, float gravityY);

// What a death sets off in its wave once its group check has run.
enum class LastEnemyEffect { None, LastEnemyDead, BossDead };
struct DeathEffect {
    LastEnemyEffect effect = LastEnemyEffect::None;
    // The wave is won: every other enemy leaves and the enemy counts as the last one.
    bool entryLastEnemy = false;
};
// All-dead and group-dead waves: the last group down is the last enemy (the boss's effect on the
// final wave); a boss-dead wave: the boss down; any other condition: nothing.
DeathEffect DeathEffectOf(WaveClearConditions condition, bool lastGroupDead, bool isFinalWave);

}  // namespace Ovani::EnemyDeathRules
