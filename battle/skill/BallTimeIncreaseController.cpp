/*
 * A touch on a living, attackable enemy puts off its turn attacks and shows two clock visuals in
 * turn. HitEnemy filters the touch, records the enemy in the world's shared SpecialMoveHits and
 * starts a timer. The timer's start callback shows the first clock and sends the increase; its end
 * callback shows the second. On a buzzer beater the balls stay paused for that span, and the end
 * callback resumes them and ends this ball.
 */
#include "battle/skill/BallTimeIncreaseController.h"

#include "battle/actuator/BulletResourceBaseController.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/field/SpecialMoveHits.h"
#include "battle/field/TimeUtility.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani {

void BallTimeIncreaseController::HitEnemy(ObjectBaseController* enemy, const Collision& collision) {
    SpecialBallController::HitEnemy(enemy, collision);
    auto* e = dynamic_cast<Battle::EnemyBaseController*>(enemy);
    // Life is read after the base hit has run, so an enemy that this very touch took below 1 would
    // get no clock.
    if (!e || e->life < 1 || e->IsNotAttacked() || e->IsInvincible()) return;
    BallManager* balls = ballManager();
    SpecialMoveHits& hits = SpecialMoveHits::Of(sceneObject()->world());
    // Each enemy once per turn: the list is emptied at every player change.
    if (!balls || hits.Contains(e->guid())) return;
    const bool buzzerBeater = IsBuzzerBeater();
    if (buzzerBeater) balls->PausedAll();
    // Recorded before the timer starts, so a second touch during the delay is turned away by
    // Contains.
    hits.Add(e->guid());
    Engine::Ref<ObjectBaseController> target(e);
    const int32_t increase = Param(1);
    const auto keep = [this](const TimeUtility::Routine& routine) { AddTimer(routine); };
    TimeUtility::SetTimer(
        increaseDuration,
        [this, target, increase] {
            // A null target casts to null as well, so this one test covers an emptied Ref.
            auto* struck = dynamic_cast<Battle::EnemyBaseController*>(target.get());
            if (!struck) return;
            ShowClock(*struck, 1, appearPositionRate);
            // Only this copy's ball hits: the push goes through the room, so that every client
            // (this one too, in the room's order) puts the same countdowns off.
            Engine::World& world = sceneObject()->world();
            if (struck->life >= 1 && AppNetworkManager::Of(world).IsMyTurn()) {
                AppNetworkManager::Of(world).EnemyTimeIncrease(*struck, increase);
            }
        },
        nullptr,
        [this, target, buzzerBeater] {
            if (ObjectBaseController* struck = target.get()) ShowClock(*struck, 2, clockPositionRate);
            PlayOneShotPan(kTimeAdditionSE, 1.0f);
            if (!buzzerBeater) return;
            if (BallManager* held = ballManager()) {
                held->UnPausedAll();
                held->ClearSpecialMoveResource();
            }
            SpecialMoveHits::Of(sceneObject()->world()).Clear();
            SetDead();
        },
        keep, true);
}

void BallTimeIncreaseController::ShowClock(ObjectBaseController& enemy, int32_t index, const Engine::Vector3& rate) {
    Engine::Vector3 at = enemy.meshBounds.size();
    // Component by component: a mesh of size (2, 3, 1) at the rate (0.25, 0.8, 0.5) gives the
    // offset (0.5, 2.4, 0.5).
    at.Scale(rate);
    BulletResourceBaseController* clock = InstantiateResource(ResourceID, index, enemy.transform(), at);
    SpecialMoveHits::Of(sceneObject()->world()).AddResource(clock);
}

void BallTimeIncreaseController::ReturnNormalBall() {
    SpecialBallController::ReturnNormalBall();
    DestorySpecialBall();
}

}  // namespace Ovani
