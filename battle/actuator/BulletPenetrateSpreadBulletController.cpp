/*
 * Fires a bullet that starts moving as soon as it appears and leaves when its life timer ends. The
 * heading lives in the transform: UpdateMove rebuilds the step from it every frame, so a bounce
 * only has to turn the bullet and the next frame flies the new way. The side, bumper and laser
 * wall hooks share WallContact, which, like HitEnemy, ends in Bounce.
 */
#include "battle/actuator/BulletPenetrateSpreadBulletController.h"

#include <cmath>

#include "battle/actuator/BulletKindSupport.h"
#include "battle/actuator/BulletStraightFlight.h"
#include "battle/field/TimeUtility.h"
#include "data/master/SkillRecords.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani {

using Engine::Vector3;

namespace {
constexpr SoundID kSpread = static_cast<SoundID>(40005);  // se_spread_ball
}

Engine::SceneObject* BulletPenetrateSpreadBulletController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = BulletKindSupport::TemplateObject(scene, "BulletPenetrateSpreadBullet", true, 0.3f);
    return LaserVisuals::WithKind<BulletPenetrateSpreadBulletController>(o);
}

void BulletPenetrateSpreadBulletController::InitResource() {
    BulletBaseController::InitResource();
    ResourceID = BulletKindSupport::SkillResourceID(*this);
}

void BulletPenetrateSpreadBulletController::InitAppear() {
    BulletBaseController::InitAppear();
    Move(nullptr);
}

void BulletPenetrateSpreadBulletController::InitMove() {
    BulletBaseController::InitMove();
    // The callbacks are start, step and end, and the last argument hands the routine to AddTimer
    // so the bullet keeps it. Speed power, visual and sound are set by the start callback, and the
    // end callback stops the bullet before it leaves.
    TimeUtility::SetTimer(
        lifeDuration,
        [this] {
            speedPower = initSpeedPower;
            bodyResource = LaserVisuals::Take(*this, 0, std::nullopt);
            PlayOneShotPan(kSpread, 1.0f);
        },
        nullptr,
        [this] {
            speed = Vector3();
            DisAppear();
        },
        [this](const TimeUtility::Routine& routine) { AddTimer(routine); }, true);
}

void BulletPenetrateSpreadBulletController::UpdateMove(float deltaTime) {
    BulletBaseController::UpdateMove(deltaTime);
    // The value is this frame's step, not a rate: a power of 12 over a frame of 0.02 s moves it
    // 0.24 along its heading.
    speed = forward() * speedPower * deltaTime;
}

void BulletPenetrateSpreadBulletController::Bounce(const Vector3& normal) {
    Reflect(normal, false);
    const Vector3 e = transform()->eulerAngles();
    // Rounding comes after Reflect so that the angles left in force are whole: 44.7 becomes 44,
    // and -0.3 becomes -1, not 0.
    transform()->set_eulerAngles(Vector3(std::floor(e.x), std::floor(e.y), std::floor(e.z)));
}

void BulletPenetrateSpreadBulletController::HitEnemy(ObjectBaseController* enemy, const Collision& collision) {
    BulletBaseController::HitEnemy(enemy, collision);
    // The base handles the hit whether or not the bullet bounces. The empty check must come before
    // front(), which is undefined on an empty list.
    if (enemy && IsSkillImmuneTransfix(enemy) && !collision.contacts().empty()) Bounce(collision.contacts().front().normal);
}

void BulletPenetrateSpreadBulletController::WallContact(const Collision& collision) {
    if (StraightFlight::IsFieldWall(collision) && !collision.contacts().empty()) Bounce(collision.contacts().front().normal);
}

void BulletPenetrateSpreadBulletController::HitSideWall(const Collision& collision) { WallContact(collision); }
void BulletPenetrateSpreadBulletController::HitBumperWall(const Collision& collision) { WallContact(collision); }
void BulletPenetrateSpreadBulletController::HitLaserWall(const Collision& collision) { WallContact(collision); }

void BulletPenetrateSpreadBulletController::Release() {
    BulletBaseController::Release();
    // Clears the last step, so a body that is used again does not begin with it.
    speed = Vector3();
    LaserVisuals::GiveBack(*this, bodyResource);
}

}  // namespace Ovani
