/*
 * Runs one meteor from waiting to impact as a chain of timed steps. The parent calls
 * InitializeResource() to show the marks and later Fall() to release it; UpdateAppear() picks up
 * the release, a standby follows, then InitAttack() moves the meteor to its target and DisAppear()
 * plays the landing. The standby and landing handles double as flags for steps already begun, so
 * they must be cleared before the object is used again.
 */
#include "battle/actuator/BulletMeteoChildController.h"

#include <algorithm>

#include "battle/actuator/BulletKindSupport.h"
#include "battle/enemy/EnemyManager.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/ports/BattlePorts.h"

namespace Ovani {

using Engine::Vector3;

namespace {
constexpr SoundID kFallSound = static_cast<SoundID>(40013);  // se_sp_meteor_fall

bool Pending(const TimeUtility::Routine& routine) { return routine && !routine->done(); }
}  // namespace

Engine::SceneObject* BulletMeteoChildController::BuildTemplate(Engine::Scene& scene) {
    // No reach until its parent sizes the landing.
    Engine::SceneObject* o = BulletKindSupport::TemplateObject(scene, "BulletMeteoChild", true, 0.0f);
    return LaserVisuals::WithKind<BulletMeteoChildController>(o);
}

Engine::SphereCollider* BulletMeteoChildController::LandingCollider() const {
    return sceneObject() ? sceneObject()->GetComponent<Engine::SphereCollider>() : nullptr;
}

void BulletMeteoChildController::InitializeResource(uint32_t resourceID, bool isSpecialMove) {
    ResourceID = resourceID;
    IsUseSpecialShotParam = isSpecialMove;
    // Marks from an earlier call go back first; the assignments below would otherwise drop them
    // without returning them.
    GiveBackMarks();
    TargetResource = LaserVisuals::Take(*this, 0, Vector3());
    MarkerResource = LaserVisuals::Take(*this, 1, Vector3());
}

void BulletMeteoChildController::Fall(const Vector3& from, const Vector3& target, const Vector3& scale, float standby) {
    IsStartFall = true;
    StandbyDuration = standby;
    TargetPosition = target;
    ExplosionScale = scale;
    // The hit radius is the x scale alone, so a scale of 2.5 gives a radius of 2.5; Release() sets
    // it back to zero.
    if (Engine::SphereCollider* landing = LandingCollider()) landing->radius = scale.x;
    transform()->set_position(from);
}

void BulletMeteoChildController::InitAppear() {
    BulletBaseController::InitAppear();
    // A flag left from an earlier fall would start the standby at the first UpdateAppear().
    IsStartFall = false;
    if (Pending(standbyTimer_)) {
        if (auto* director = TimeUtility::GameManager()) director->StopTimer(standbyTimer_);
    }
    standbyTimer_.reset();
    landingTimer_.reset();
    // The marks cannot outlast the fall: with a fall of 0.3 and marks of 0.5, the marks are cut to
    // 0.3.
    markingDuration = std::min(fallDuration, markingDuration);
}

void BulletMeteoChildController::UpdateAppear(float deltaTime) {
    BulletBaseController::UpdateAppear(deltaTime);
    if (IsStartFall) Attack();
}

void BulletMeteoChildController::Attack() {
    // UpdateAppear() calls this on each pass once the fall is released. The handle is tested, not
    // whether it still runs, so a finished standby also bars a second one.
    if (standbyTimer_) return;
    standbyTimer_ = TimeUtility::SetTimer(
        StandbyDuration, nullptr, nullptr, [this] { BulletBaseController::Attack(); },
        [this](const TimeUtility::Routine& routine) { AddTimer(routine); }, true);
}

void BulletMeteoChildController::InitAttack() {
    BulletBaseController::InitAttack();
    const auto keep = [this](const TimeUtility::Routine& routine) { AddTimer(routine); };
    TimeUtility::SetTimer(markingDuration, nullptr, nullptr, [this] { GiveBackMarks(); }, keep, true);
    // The lerp needs a fixed start; reading position() inside the action would measure from the
    // already moved meteor.
    fallStart_ = position();
    TimeUtility::SetTimer(
        fallDuration,
        [this] {
            bodyResource = LaserVisuals::Take(*this, 2, std::nullopt);
            PlayOneShotPan(kFallSound, 1.0f);
        },
        // Only `this` is taken, so the action fits in the function's own room.
        [this](float t) { transform()->set_position(Vector3::Lerp(fallStart_, TargetPosition, t)); },
        [this] {
            transform()->set_position(TargetPosition);
            DisAppear();
        },
        keep, true);
}

void BulletMeteoChildController::UpdateAttack(float deltaTime) {
    BulletBaseController::UpdateAttack(deltaTime);
    // Once the landing has begun, a cleared wave no longer cuts it short.
    if (landingTimer_) return;
    // The wave is over before the meteor came down: it leaves without landing, unless this was
    // the last wave, whose end waits for it.
    const auto* director = sceneObject()->world().Find<Network::Ports::IBattleDirector>();
    const Battle::EnemyManager* enemies = Battle::EnemyManager::Of(sceneObject()->world());
    // The base DisAppear() is called directly to skip the landing timer and its explosion.
    if (director && !director->isFinalWave() && enemies && enemies->IsFormationCleared()) BulletBaseController::DisAppear();
}

void BulletMeteoChildController::DisAppear() {
    // The handle keeps a second call from starting another explosion, and the state check keeps a
    // meteor that is already leaving from landing.
    if (landingTimer_ || IsState(ObjectState::DisAppear)) return;
    landingTimer_ = TimeUtility::SetTimer(
        disappearDuration,
        [this] {
            landingResource = LaserVisuals::Take(*this, 3, ExplosionScale);
            LaserVisuals::GiveBack(*this, bodyResource);
            ShakeCamera();
        },
        nullptr, [this] { BulletBaseController::DisAppear(); },
        [this](const TimeUtility::Routine& routine) { AddTimer(routine); }, true);
}

void BulletMeteoChildController::GiveBackMarks() {
    LaserVisuals::GiveBack(*this, TargetResource);
    LaserVisuals::GiveBack(*this, MarkerResource);
}

// Gives back whichever visuals are still out, since a meteor can go before the usual path has
// returned its marks or body.
void BulletMeteoChildController::Release() {
    BulletBaseController::Release();
    GiveBackMarks();
    LaserVisuals::GiveBack(*this, bodyResource);
    LaserVisuals::GiveBack(*this, landingResource);
    if (Engine::SphereCollider* landing = LandingCollider()) landing->radius = 0.0f;
    standbyTimer_.reset();
    landingTimer_.reset();
}

}  // namespace Ovani
