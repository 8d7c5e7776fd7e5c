/*
 * Runs a wave up the field in the attack state and ends it with a timed burst. InitAppear resets
 * the pooled state, sets the move's attack power and goes straight on to the attack; UpdateAttack
 * then moves the wave until an enemy, a bumper wall or the end of play leads to DisAppear.
 * DisappearTimer separates the two phases: while it is set, the wave stands still and further
 * calls to DisAppear do nothing.
 */
#include "battle/actuator/BulletSwingPowerController.h"

#include "battle/actuator/BulletKindSupport.h"
#include "battle/actuator/BulletResourceBaseController.h"
#include "battle/actuator/SpecialBallBulletParts.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani {

using Engine::Vector3;

namespace {
constexpr SoundID kShot = static_cast<SoundID>(40022);  // se_sp_swingpower_shot
constexpr SoundID kHit = static_cast<SoundID>(40023);   // se_sp_swingpower_hit
}  // namespace

Engine::SceneObject* BulletSwingPowerController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = BulletKindSupport::TemplateObject(scene, "BulletSwingPower", true, 1.0f);
    o->AddComponent<Engine::BoxCollider>()->size = Vector3(1.0f, 1.0f, 0.5f);
    // Runs after the box is added, so the box gets the contact group as well.
    for (Engine::Collider* c : o->GetComponents<Engine::Collider>()) c->contactGroup = SpecialBallBulletParts::kContactGroup;
    return LaserVisuals::WithKind<BulletSwingPowerController>(o);
}

void BulletSwingPowerController::InitResource() {
    BulletBaseController::InitResource();
    ResourceID = SpecialBallBulletParts::MoveResourceId(*this);
}

void BulletSwingPowerController::UseExplosionCollider(bool explosion) {
    if (auto* box = GetComponent<Engine::BoxCollider>()) box->set_enabled(!explosion);
    if (auto* sphere = GetComponent<Engine::SphereCollider>()) sphere->set_enabled(explosion);
}

void BulletSwingPowerController::InitAppear() {
    BulletBaseController::InitAppear();
    SpecialBallBulletParts::AppearAsMove(*this);
    UseExplosionCollider(false);
    blasting_ = false;
    // A handle left from an earlier use would keep the wave from moving and from bursting.
    DisappearTimer = nullptr;
    const int32_t attack = BulletParameter ? BulletParameter->AttackPower : 0;
    // Set before Attack(), so the wave carries the move's power from the start of its run.
    attackPower = SpecialBallBulletParts::Scaled(attack, SpecialBallBulletParts::MovePower(*this));
    Attack();
}

void BulletSwingPowerController::InitAttack() {
    BulletBaseController::InitAttack();
    // The flash stays at the character while the wave runs on.
    muzzleResource = InstantiateResource(ResourceID, 0, true, nullptr);
    if (BulletResourceBaseController* m = muzzleResource.get()) m->transform()->set_position(position());
    bodyResource = LaserVisuals::Take(*this, 1, std::nullopt);
    PlayOneShotPan(kShot, 1.0f);
}

void BulletSwingPowerController::UpdateAttack(float deltaTime) {
    BulletBaseController::UpdateAttack(deltaTime);
    // Out of play this is reached on each update; the guard in DisAppear keeps it to one burst.
    if (!BulletKindSupport::InPlay(*this)) {
        DisAppear();
        return;
    }
    if (DisappearTimer) return;
    const float v = SpecialBallBulletParts::MoveThousandths(*this, 2);
    // v is a speed per second: 5 with a deltaTime of 0.02 moves the wave 0.1 along z.
    transform()->set_position(position() + Vector3(0.0f, 0.0f, v * deltaTime));
}

void BulletSwingPowerController::HitEnemy(ObjectBaseController* enemy, const Collision& collision) {
    BulletBaseController::HitEnemy(enemy, collision);
    // An enemy that cannot be hit now lets the wave pass.
    if (enemy && enemy->isHit) DisAppear();
}

void BulletSwingPowerController::HitBumperWall(const Collision& /*collision*/) { DisAppear(); }

void BulletSwingPowerController::DisAppear() {
    if (DisappearTimer || IsState(ObjectState::DisAppear)) return;
    // The callbacks open the burst, drive it and close it. The closing one names the base class
    // because this override would return at its own guard.
    DisappearTimer = TimeUtility::SetTimer(
        disappearDuration,
        [this] {
            const Engine::Transform* wave = LaserVisuals::TransformOf(bodyResource);
            // Read before the body is given back below; without a body the bullet's own position
            // serves.
            const Vector3 at = wave ? wave->position() : position();
            landingResource = InstantiateResource(ResourceID, 2, true, nullptr);
            if (BulletResourceBaseController* l = landingResource.get()) l->transform()->set_position(at);
            LaserVisuals::GiveBack(*this, muzzleResource);
            LaserVisuals::GiveBack(*this, bodyResource);
            PlayOneShotPan(kHit, 1.0f);
        },
        [this](float t) {
            // Until t reaches the threshold the wave's box and power stay in force. Later ticks
            // assign the same values again, which changes nothing.
            if (t < blastThreshold) return;
            blasting_ = true;
            UseExplosionCollider(true);
            const int32_t attack = BulletParameter ? BulletParameter->AttackPower : 0;
            attackPower = SpecialBallBulletParts::Scaled(attack, SpecialBallBulletParts::MoveParam(*this, 3));
            SpecialShotCriticalRate = SpecialBallBulletParts::MoveThousandths(*this, 4);
        },
        [this] { BulletBaseController::DisAppear(); }, SpecialBallBulletParts::Keep(*this), true);
}

void BulletSwingPowerController::Release() {
    BulletBaseController::Release();
    LaserVisuals::GiveBack(*this, muzzleResource);
    LaserVisuals::GiveBack(*this, bodyResource);
    LaserVisuals::GiveBack(*this, landingResource);
    // The callbacks hold this object, so the handle is dropped before the next use.
    DisappearTimer = nullptr;
    blasting_ = false;
}

}  // namespace Ovani
