/*
 * Flies one shot from its muzzle to a landing, drawing it with three visuals: muzzle, body and
 * landing. InitAppear goes straight on to the attack, InitAttack fixes the expected landing point
 * and takes the first two visuals, and UpdateAttack moves the shot each frame. Enemy and wall hits
 * both end in LandingBullet, whose timer swaps the body for the landing visual and later removes
 * the shot. LandingTimer is the state they share: once it is set the shot neither moves nor lands
 * again.
 */
#include "battle/actuator/BulletWallHitSpreadBulletController.h"

#include <cstring>

#include "battle/actuator/BulletKindSupport.h"
#include "battle/actuator/BulletResourceBaseController.h"
#include "battle/actuator/BulletStraightFlight.h"
#include "battle/actuator/SpecialBallBulletParts.h"
#include "battle/field/BattleSound.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani {

using Engine::Vector3;

namespace {
constexpr SoundID kShot = static_cast<SoundID>(30023);        // se_sp_wallhit_spreadbullet
constexpr SoundID kTimeFinish = static_cast<SoundID>(70008);  // se_ball_time_finish
constexpr float kReach = 100.0f;
}  // namespace

Engine::SceneObject* BulletWallHitSpreadBulletController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = BulletKindSupport::TemplateObject(scene, "BulletWallHitSpreadBullet", true, 0.3f);
    for (Engine::Collider* c : o->GetComponents<Engine::Collider>()) c->contactGroup = SpecialBallBulletParts::kContactGroup;
    return LaserVisuals::WithKind<BulletWallHitSpreadBulletController>(o);
}

void BulletWallHitSpreadBulletController::InitResource() {
    BulletBaseController::InitResource();
    ResourceID = SpecialBallBulletParts::MoveResourceId(*this);
}

void BulletWallHitSpreadBulletController::InitAppear() {
    BulletBaseController::InitAppear();
    SetFadeFlag(false);
    // Set before the attack starts because LaserVisuals::Take reads this flag when it picks the
    // body's resource in InitAttack.
    IsUseSpecialShotParam = true;
    LandingTimer = nullptr;
    SpecialShotCriticalRate = SpecialBallBulletParts::MoveCriticalRate(*this);
    Attack();
}

void BulletWallHitSpreadBulletController::InitAttack() {
    BulletBaseController::InitAttack();
    // Where nothing lies ahead the shot takes the origin as its landing point.
    const auto walls = GetRaycastHitWallList(position(), kReach);
    // Measured once at launch: with the first wall 12 units ahead, initialDistance stays 12 for
    // the whole flight, and IsLandingBullet compares the shot's current position against it.
    landingPosition = walls.empty() ? Vector3() : walls.front().point;
    initialDistance = Vector3::Distance(position(), landingPosition);
    // Taken with no parent and placed by hand, so the muzzle visual stays at the launch point
    // while the shot flies on. The body below hangs under the shot's root and travels with it.
    muzzleResource = InstantiateResource(ResourceID, 0, true, nullptr);
    if (BulletResourceBaseController* m = muzzleResource.get()) m->transform()->set_position(position());
    bodyResource = LaserVisuals::Take(*this, 1, std::nullopt);
    Battle::PlaySE(kShot, 1.0f);
}

void BulletWallHitSpreadBulletController::UpdateAttack(float deltaTime) {
    BulletBaseController::UpdateAttack(deltaTime);
    // A landing shot stands still and skips the out-of-play check, so its removal is left to the
    // landing timer.
    if (LandingTimer) return;
    if (BulletKindSupport::InPlay(*this)) {
        const float v = SpecialBallBulletParts::MoveThousandths(*this, 4);
        // The speed is per second, so at 10 a frame of 0.02 s moves the shot 0.2 units.
        transform()->set_position(position() + Heading() * (v * deltaTime));
        return;
    }
    CreateVanishEffect(kVanish, kTimeFinish);
    DisAppear();
}

// Returns a reference to the cached member, which a later call may overwrite after the shot has
// turned. The cache depends on nothing but the rotation's bits, so it needs no reset in Release.
const Engine::Vector3& BulletWallHitSpreadBulletController::Heading() {
    // The same bits of rotation give the same forward.
    const Engine::Quaternion turned = transform()->rotation();
    if (!headingKnown_ || std::memcmp(&turned, &headingFrom_, sizeof turned) != 0) {
        heading_ = turned * Vector3::forward();
        headingFrom_ = turned;
        headingKnown_ = true;
    }
    return heading_;
}

bool BulletWallHitSpreadBulletController::IsLandingBullet() const {
    return StraightFlight::IsLandingBullet(position(), landingPosition, initialDistance);
}

void BulletWallHitSpreadBulletController::HitEnemy(ObjectBaseController* enemy, const Collision& collision) {
    BulletBaseController::HitEnemy(enemy, collision);
    // The state is read after the base class has handled the hit, so a hit that ends the attack
    // there does not start a landing. Unlike a wall, an enemy can stop the shot in the first half
    // of its way.
    if (enemy && IsState(ObjectState::Attack) && StraightFlight::StopsBullet(*this, *enemy)) LandingBullet();
}

void BulletWallHitSpreadBulletController::WallContact(const Collision& collision) {
    // A wall met in the first half of the way is flown through.
    if (IsState(ObjectState::Attack) && IsLandingBullet() && StraightFlight::IsFieldWall(collision)) LandingBullet();
}

void BulletWallHitSpreadBulletController::HitLaserWall(const Collision& collision) { WallContact(collision); }
void BulletWallHitSpreadBulletController::HitSideWall(const Collision& collision) { WallContact(collision); }
void BulletWallHitSpreadBulletController::HitBumperWall(const Collision& collision) { WallContact(collision); }

void BulletWallHitSpreadBulletController::LandingBullet() {
    // Two contacts in one frame, such as an enemy and a wall, give one landing: the second finds
    // the timer set and returns.
    if (LandingTimer) return;
    LandingTimer = TimeUtility::SetTimer(
        disappearDuration,
        [this] {
            // The muzzle visual may be empty, in which case the landing visual gets no turn about
            // Y.
            const Engine::Transform* muzzle = LaserVisuals::TransformOf(muzzleResource);
            const bool toTheRight = muzzle && Vector3::Dot(position() - muzzle->position(), transform()->right()) > 0.0f;
            BulletBaseController::ResourcePlacement at;
            at.localRotation = Engine::Quaternion::Euler(90.0f, toTheRight ? 180.0f : 0.0f, 0.0f);
            landingResource = InstantiateResource(ResourceID, 2, true, rootTransform.get(), at);
            // The body goes back as the landing visual appears, so the two are not shown together
            // for the rest of disappearDuration. GiveBack also empties bodyResource, which lets
            // Release call it again without effect.
            LaserVisuals::GiveBack(*this, bodyResource);
        },
        nullptr, [this] { DisAppear(); }, SpecialBallBulletParts::Keep(*this), true);
}

// Works from any phase, since GiveBack skips visuals that were never taken or have already gone
// back. Clearing LandingTimer makes IsLanding false again, without which UpdateAttack would keep
// the shot still.
void BulletWallHitSpreadBulletController::Release() {
    BulletBaseController::Release();
    LaserVisuals::GiveBack(*this, muzzleResource);
    LaserVisuals::GiveBack(*this, bodyResource);
    LaserVisuals::GiveBack(*this, landingResource);
    LandingTimer = nullptr;
}

}  // namespace Ovani
