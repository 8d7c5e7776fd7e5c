/*
 * Two countdowns run side by side during a launch, one pacing the blows and one ending the phase.
 * A Start call must come first, since Update returns an empty step in None and Randa. The phase
 * advances at most once per update, so the landing blow comes at least one update after the launch
 * ends.
 */
#include "battle/enemy/EnemyRandaProgress.h"

namespace Ovani {

float EnemyRandaProgress::StartLaunch(int32_t num, float interval, float ballHitDelayDuration) {
    phase = DamageEffectType::Launch;
    randaNum = num;
    randaInterval = interval;
    randaTotalTimer = interval * static_cast<float>(num) + 1.5f;
    // One blow is kept back for the landing: 5 hits at 0.2 s give 4 periodic blows within 2.5 s.
    randaEffectCount = num - 1;
    randaIntervalTimer = ballHitDelayDuration + interval;
    launchEffecting = false;
    return randaTotalTimer;
}

void EnemyRandaProgress::StartLinked(float totalTime) {
    phase = DamageEffectType::LaunchNoEffect;
    randaTotalTimer = totalTime;
    randaEffectCount = 0;
    launchEffecting = false;
}

EnemyRandaProgress::Step EnemyRandaProgress::Update(float deltaTime, bool isGravity, float ballDisappearDuration) {
    Step step;
    switch (phase) {
        case DamageEffectType::Launch:
            if (randaEffectCount > 0) {
                randaIntervalTimer -= deltaTime;
                if (randaIntervalTimer <= 0.0f) {
                    step.periodicHit = true;
                    // Compared before the decrement: with 5 hits the count is 4 here only once.
                    step.firstPeriodicHit = randaNum == randaEffectCount + 1;
                    --randaEffectCount;
                    // Adding keeps the overshoot, so the rhythm holds; a long frame still gives
                    // one blow.
                    randaIntervalTimer += randaInterval;
                }
            }
            randaTotalTimer -= deltaTime;
            if (randaTotalTimer <= 0.5f) launchEffecting = true;
            if (randaTotalTimer <= 0.0f) phase = DamageEffectType::Landing;
            break;
        case DamageEffectType::LaunchNoEffect:
            randaTotalTimer -= deltaTime;
            if (randaTotalTimer <= 0.0f) phase = DamageEffectType::LandingNoEffect;
            break;
        case DamageEffectType::Landing:
        case DamageEffectType::LandingNoEffect:
            if (isGravity) break;
            // The flag now means the landing blow is pending. Linked enemies never set it, so
            // their spent timer finishes them on their first update without gravity.
            if (launchEffecting) {
                step.landingHit = phase == DamageEffectType::Landing;
                randaTotalTimer = ballDisappearDuration;
                launchEffecting = false;
            } else {
                randaTotalTimer -= deltaTime;
                if (randaTotalTimer <= 0.0f) {
                    step.changeNormalBall = phase == DamageEffectType::Landing;
                    step.finished = true;
                    phase = DamageEffectType::None;
                }
            }
            break;
        case DamageEffectType::None:
        case DamageEffectType::Randa:
            return step;
    }
    step.resetDamageTimer = true;
    return step;
}

}  // namespace Ovani
