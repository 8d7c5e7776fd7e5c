/*
 * Plays a blast as one timed attack: InitAppear leads straight into Attack, InitAttack hands the
 * start and the end to a timer, and Release takes the visual back. The collider and
 * explosionResource are the state these steps share.
 */
#include "battle/actuator/BulletExplosionBaseController.h"

#include "battle/field/TimeUtility.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"

namespace Ovani {

void BulletExplosionBaseController::InitResource() {
    BulletBaseController::InitResource();
    // Set after the base step, so this id is the one the blast's visual is made from.
    ResourceID = 1;
}

void BulletExplosionBaseController::InitAppear() {
    BulletBaseController::InitAppear();
    SetFadeFlag(false);
    // Off until the timer's start callback, so nothing is hit before the blast shows.
    if (Engine::Collider* c = collider()) c->set_enabled(false);
    transform()->set_localScale(Engine::Vector3::one());
    Attack();
}

void BulletExplosionBaseController::InitAttack() {
    BulletBaseController::InitAttack();
    const float duration = explosionDuration;
    // The callbacks hold a bare `this`, so the routine goes onto the bullet's own timers.
    const auto keep = [this](const TimeUtility::Routine& routine) { AddTimer(routine); };
    TimeUtility::SetTimer(
        duration,
        [this] {
            if (Engine::Collider* c = collider()) c->set_enabled(true);
            explosionResource = InstantiateResource(ResourceID, 0, true, rootTransform.get(), {},
                                                    SkillClassOf(true));
            if (explosionSE != static_cast<SoundID>(0)) PlayOneShot(explosionSE);
            ShakeCamera();
        },
        nullptr, [this] { DisAppear(); }, keep, true);
}

void BulletExplosionBaseController::Release() {
    BulletBaseController::Release();
    DestroyResource(explosionResource);
    // Cleared so that a later life does not give back a visual it no longer holds.
    explosionResource = nullptr;
}

}  // namespace Ovani
