/*
 * Works out how a dead enemy is thrown and what its death sets off, from the arguments alone and
 * with no state kept.
 */
#include "battle/enemy/EnemyDeathRules.h"

#include <cmath>

namespace Ovani::EnemyDeathRules {

Engine::Vector3 DeadBlowSpeed(const Engine::Vector3& addForce, bool notBlowDead, bool isLastWaveBossDead) {
    if (notBlowDead || isLastWaveBossDead) return Engine::Vector3();
    // The push gives only a direction: (3, 0, 4) and (30, 0, 40) both come out near (0.05, 0.167,
    // 0.067).
    return addForce.normalized() * 0.083333f + Engine::Vector3(0.0f, 0.166666f, 0.0f);
}

float DeadBlowTopReachTime(float speedY, float gravityY) {
    if (gravityY == 0.0f) return 0.0f;
    // The absolute value takes gravity of either sign: 6 under -12 gives 0.5.
    return std::fabs(speedY / gravityY);
}

DeathEffect DeathEffectOf(WaveClearConditions condition, bool lastGroupDead, bool isFinalWave) {
    DeathEffect out;
    if (!lastGroupDead) return out;
    switch (condition) {
        case WaveClearConditions::AllDead:
        case WaveClearConditions::GroupDead:
            out.effect = isFinalWave ? LastEnemyEffect::BossDead : LastEnemyEffect::LastEnemyDead;
            out.entryLastEnemy = true;
            break;
        case WaveClearConditions::BossDead:
            out.effect = LastEnemyEffect::BossDead;
            out.entryLastEnemy = true;
            break;
        default: break;
    }
    return out;
}

}  // namespace Ovani::EnemyDeathRules
