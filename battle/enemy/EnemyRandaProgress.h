#pragma once
// The clock of a multi-hit (renda) on one enemy. The enemy hit by the repeated-hit ball goes
// Randa -> Launch -> Landing -> None: while launched it takes the periodic blows, in the last
// half second of the launch its landing blow falls due, and after the landing it waits for the
// ball to vanish before play goes on. The enemies linked to it only ride along
// (LaunchNoEffect -> LandingNoEffect -> None).
//
// Each frame's update says what the enemy has to do now (a blow, the landing, the end); the
// enemy does the room events, sounds and animations. Nothing here draws a random number.
#include <cstdint>

#include "net/ports/BattleIds.h"

namespace Ovani {

class EnemyRandaProgress {
public:
    // What one update asks of the enemy.
    struct Step {
        // A periodic blow is due; the first of them starts the ball's bullets' repeated hit.
        bool periodicHit = false;
        bool firstPeriodicHit = false;
        // The landing blow is due (the hit enemy only).
        bool landingHit = false;
        // The landing is over: the hit enemy gives the balls back, every enemy waits.
        bool finished = false;
        bool changeNormalBall = false;
        // The phase ran this frame: the character's damage timer starts again before its update,
        // which then ends the state only on a damage time shorter than the frame.
        bool resetDamageTimer = false;
    };

    DamageEffectType phase = DamageEffectType::None;
    float randaTotalTimer = 0.0f;
    int32_t randaNum = 0;
    float randaInterval = 0.0f;
    int32_t randaEffectCount = 0;
    float randaIntervalTimer = 0.0f;
    bool launchEffecting = false;

    // The hit enemy's start: the phase becomes Launch, the whole launch lasts
    // randaInterval x randaNum + 1.5 s, and the first periodic blow falls after the ball's hit
    // delay (1 s without a ball) plus one interval. The total is what the linked enemies ride.
    float StartLaunch(int32_t num, float interval, float ballHitDelayDuration);
    // A linked enemy's start: it rides the hit enemy's launch.
    void StartLinked(float totalTime);

    // One frame of the phase. `isGravity`: the landing waits while the enemy still falls.
    // `ballDisappearDuration`: how long the ball takes to vanish after the landing.
    Step Update(float deltaTime, bool isGravity, float ballDisappearDuration);

    // In one of the phases of the hit enemy's own multi-hit.
    bool IsOwnMultiHit() const {
        return phase == DamageEffectType::Randa || phase == DamageEffectType::Launch || phase == DamageEffectType::Landing;
    }
    void Reset() { *this = EnemyRandaProgress(); }
};

}  // namespace Ovani
