/*
 * Puts a delay between the bullet's appearing and its explosion, and handles the ball at both
 * ends. Appearing loads the special shot values and pulls the current ball in, Attack only starts
 * a timer whose end enters the Attack state, and leaving turns the ball back.
 */
#include "battle/actuator/BulletAdrenalineRushBallControllaer.h"

#include "battle/actuator/BulletKindSupport.h"
#include "battle/actuator/SpecialBallBulletParts.h"
#include "battle/actuator/LaserVisuals.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/TimeUtility.h"

namespace Ovani {

namespace Parts = SpecialBallBulletParts;

Engine::SceneObject* BulletAdrenalineRushBallControllaer::BuildTemplate(Engine::Scene& scene) {
    return LaserVisuals::WithKind<BulletAdrenalineRushBallControllaer>(
        BulletKindSupport::TemplateObject(scene, "BulletAdrenalineRushBall", true, 0.5f));
}

void BulletAdrenalineRushBallControllaer::InitResource() {
    BulletExplosionBaseController::InitResource();
    ResourceID = Parts::MoveResourceId(*this);
}

void BulletAdrenalineRushBallControllaer::InitAppear() {
    // Silent, set before the delayed explosion can start.
    explosionSE = static_cast<SoundID>(0);
    BulletExplosionBaseController::InitAppear();
    Parts::UseSpecialShotValues(*this, Parts::MoveThousandths(*this, 2),
                                Parts::MoveThousandths(*this, 3));
    Parts::PullBallToBullet(*this, Parts::CurrentBallOf(kBall));
}

void BulletAdrenalineRushBallControllaer::Attack() {
    const auto keep = [this](const TimeUtility::Routine& routine) { AddTimer(routine); };
    // The end callback names the base's Attack outright: a plain Attack() would come back to this
    // override and start another timer without ever reaching the Attack state.
    TimeUtility::SetTimer(explosionDelayDuration, nullptr, nullptr, [this] { BulletBaseController::Attack(); }, keep, true);
}

void BulletAdrenalineRushBallControllaer::InitDisAppear() {
    BulletExplosionBaseController::InitDisAppear();
    // With no current ball of this kind there is nothing to turn back.
    if (BallBaseController* ball = Parts::CurrentBallOf(kBall)) ball->ReturnNormalBall();
}

}  // namespace Ovani
