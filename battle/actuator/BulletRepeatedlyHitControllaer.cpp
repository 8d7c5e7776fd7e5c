/*
 * Shows a multi-hit special shot in stages, each with its own visual from one resource: index 0 on
 * appearing, 1 for the repeated hits and 2 for the finish, which adds a sound and a camera shake.
 * StartRepeatedlyHit and FinishRepeatedlyHit move it from stage to stage. Leaving may be held back
 * for a while, and Release drops whichever visuals are left.
 */
#include "battle/actuator/BulletRepeatedlyHitControllaer.h"

#include "battle/actuator/BulletKindSupport.h"
#include "battle/actuator/SpecialBallBulletParts.h"
#include "battle/actuator/LaserVisuals.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/TimeUtility.h"
#include "engine/scene/SceneObject.h"

namespace Ovani {

namespace Parts = SpecialBallBulletParts;

Engine::SceneObject* BulletRepeatedlyHitControllaer::BuildTemplate(Engine::Scene& scene) {
    return LaserVisuals::WithKind<BulletRepeatedlyHitControllaer>(
        BulletKindSupport::TemplateObject(scene, "BulletRepeatedlyHit", false));
}

void BulletRepeatedlyHitControllaer::InitResource() {
    BulletBaseController::InitResource();
    ResourceID = Parts::MoveResourceId(*this);
}

void BulletRepeatedlyHitControllaer::InitAppear() {
    BulletBaseController::InitAppear();
    leaving_ = false;
    // Without a creation record the scale falls back to 1.
    Parts::UseSpecialShotValues(*this, Parts::MoveCriticalRate(*this),
                                BulletParameter ? BulletParameter->Scale : 1.0f);
    Parts::PullBallToBullet(*this, Parts::CurrentBallOf(kBall));
    appearResource = InstantiateResource(ResourceID, 0, true, rootTransform.get());
}

void BulletRepeatedlyHitControllaer::StartRepeatedlyHit() {
    // The new visual is made before the old one is destroyed, and the old pointer is then cleared
    // so that GiveBackVisuals does not destroy it a second time.
    repeatedlyResource = InstantiateResource(ResourceID, 1, true, rootTransform.get());
    DestroyResource(appearResource);
    appearResource = nullptr;
}

void BulletRepeatedlyHitControllaer::FinishRepeatedlyHit() {
    // The repeated-hit visual is not removed here; it stays until GiveBackVisuals.
    finishResource = InstantiateResource(ResourceID, 2, true, rootTransform.get());
    PlayOneShotPan(kFallSE, 1.0f);
    ShakeCamera(finishCameraShakeDuration, finishCameraShakeVelocity, finishCameraShakeInterval, finishCameraShakeVelocityX,
                finishCameraShakeVelocityY, finishCameraShakeVelocityZ, finishCameraInsideUnitRangeX,
                finishCameraInsideUnitRangeY, finishCameraInsideUnitRangeZ);
}

void BulletRepeatedlyHitControllaer::DisAppear() {
    // During the wait the state is not yet DisAppear, so the flag is what stops further calls from
    // starting more timers.
    if (leaving_ || IsState(ObjectState::DisAppear)) return;
    leaving_ = true;
    const Battle::EnemyManager* enemies = Battle::EnemyManager::Of(sceneObject()->world());
    // Only a wiped-out enemy side earns the delay; with enemies left, or no enemy manager, the
    // wait is 0 and the bullet leaves at once.
    const float wait = enemies && enemies->IsEnemyAnnihilated() ? disappearDuration : 0.0f;
    if (wait <= 0.0f) {
        BulletBaseController::DisAppear();
        return;
    }
    const auto keep = [this](const TimeUtility::Routine& routine) { AddTimer(routine); };
    // Calls the base version directly, because this class's own would return at once with the flag
    // set.
    TimeUtility::SetTimer(wait, nullptr, nullptr, [this] { BulletBaseController::DisAppear(); }, keep, true);
}

void BulletRepeatedlyHitControllaer::GiveBackVisuals() {
    // Goes over the addresses of the fields, so that clearing reaches the fields themselves and
    // not copies of the pointers.
    for (BulletResourceBaseController** r : {&appearResource, &repeatedlyResource, &finishResource}) {
        DestroyResource(*r);
        *r = nullptr;
    }
}

void BulletRepeatedlyHitControllaer::Release() {
    BulletBaseController::Release();
    GiveBackVisuals();
    leaving_ = false;
}

}  // namespace Ovani
