/*
 * Lays down a floor that attacks from the moment it appears and is held at its recorded spot every
 * frame. Its lifetime timer and the check for play both end in DisAppear, which does not leave at
 * once but starts a single shrink; the base's DisAppear runs when that shrink is over. Release
 * clears the shrink timer and the placed flag so that the body can be set up again.
 */
#include "battle/actuator/BulletPoisonFloorController.h"

#include "battle/actuator/BulletKindSupport.h"
#include "battle/actuator/SpecialBallBulletParts.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani {

using Engine::Vector3;

namespace {
constexpr SoundID kAcidFloor = static_cast<SoundID>(30018);  // se_sp_root_acidfloor
}

Engine::SceneObject* BulletPoisonFloorController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = BulletKindSupport::TemplateObject(scene, "BulletPoisonFloor", true, 0.5f);
    for (Engine::Collider* c : o->GetComponents<Engine::Collider>()) c->contactGroup = SpecialBallBulletParts::kContactGroup;
    return LaserVisuals::WithKind<BulletPoisonFloorController>(o);
}

void BulletPoisonFloorController::InitResource() {
    BulletBaseController::InitResource();
    ResourceID = SpecialBallBulletParts::MoveResourceId(*this);
}

void BulletPoisonFloorController::InitAppear() {
    BulletBaseController::InitAppear();
    SpecialBallBulletParts::AppearAsMove(*this);
    isMultistageHitMotion = false;
    // The spot is recorded before the flag is raised, because UpdateObject moves the floor to it
    // as soon as the flag is set.
    initialPosition = position();
    placed_ = true;
    attackPower = SpecialBallBulletParts::MovePower(*this);
    multistageHitInterval = SpecialBallBulletParts::MoveThousandths(*this, 2);
    Attack();
}

void BulletPoisonFloorController::InitAttack() {
    BulletBaseController::InitAttack();
    TimeUtility::SetTimer(
        SpecialBallBulletParts::MoveThousandths(*this, 1),
        [this] {
            // The floor's visual stands for the whole lifetime and shrinks with the floor.
            floorResource = LaserVisuals::Take(*this, 0, std::nullopt);
            PlayOneShotPan(kAcidFloor, 1.0f);
        },
        nullptr, [this] { DisAppear(); }, SpecialBallBulletParts::Keep(*this), true);
}

void BulletPoisonFloorController::UpdateAttack(float deltaTime) {
    BulletBaseController::UpdateAttack(deltaTime);
    // Out of play this runs on each attack frame; the guard in DisAppear turns the repeats into
    // no-ops.
    if (!BulletKindSupport::InPlay(*this)) DisAppear();
}

void BulletPoisonFloorController::UpdateObject(float deltaTime) {
    BulletBaseController::UpdateObject(deltaTime);
    // Nothing may push a floor off its spot or turn it.
    if (!placed_) return;
    // Unturned is the rotation of no angles, built once rather than at every frame.
    static const Engine::Quaternion kUnturned = Engine::Quaternion::Euler(Vector3());
    Engine::Transform* place = transform();
    // Written after the base update, so that any movement made there is overwritten in the same
    // frame.
    place->set_position(initialPosition);
    place->set_rotation(kUnturned);
}

void BulletPoisonFloorController::DisAppear() {
    // A second call during the shrink would take the already reduced scale as the full size and
    // start another timer.
    if (disappearTimer_ || IsState(ObjectState::DisAppear)) return;
    const float floorSize = transform()->localScale().x;
    // The size is captured once and scaled by what is left: a floor of 3 is 2.25 at t = 0.25 and 0
    // at t = 1. The end callback names the base version, since this class's own would return at
    // the guard while the timer is still held.
    disappearTimer_ = TimeUtility::SetTimer(
        disappearDuration, nullptr,
        [this, floorSize](float t) { transform()->set_localScale(Vector3::one() * (floorSize * (1.0f - t))); },
        [this] { BulletBaseController::DisAppear(); }, SpecialBallBulletParts::Keep(*this), true);
}

void BulletPoisonFloorController::Release() {
    BulletBaseController::Release();
    LaserVisuals::GiveBack(*this, floorResource);
    disappearTimer_ = nullptr;
    // Until InitAppear records a new spot, UpdateObject must not pull a reused body back to the
    // old one.
    placed_ = false;
}

}  // namespace Ovani
