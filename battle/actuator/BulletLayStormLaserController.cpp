/*
 * Fires a volley of homing shots. The parent picks its targets, creates the shots as children at
 * its own position and, once it counts the full number, releases them one after another, giving
 * each its target and its ready flag. A shot waits in its appear state for that flag, then notes
 * where the target stands and flies an arc to that point. A hit or the end of its flight time
 * starts a fade, after which the shot leaves. The parent leaves when it has no children left.
 */
#include "battle/actuator/BulletLayStormLaserController.h"

#include <algorithm>

#include "battle/actuator/BulletKindSupport.h"
#include "battle/actuator/BulletLockOn.h"
#include "battle/enemy/EnemyBaseController.h"
#include "data/master/SkillRecords.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani {

using Engine::Vector3;

namespace {
constexpr SoundID kShotSound = static_cast<SoundID>(40019);  // se_laystormlaser
// Position of the shot in the skill's list of bullets, as CreateChild expects it.
constexpr int32_t kShotIndex = 1;
}  // namespace

// --- a shot ------------------------------------------------------------------------------------

Engine::SceneObject* BulletLayStormLaserChildController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = BulletKindSupport::TemplateObject(scene, "BulletLayStormLaserChild", true, 0.5f);
    return LaserVisuals::WithKind<BulletLayStormLaserChildController>(o);
}

Engine::SphereCollider* BulletLayStormLaserChildController::LaserCollider() const {
    return sceneObject() ? sceneObject()->GetComponent<Engine::SphereCollider>() : nullptr;
}

void BulletLayStormLaserChildController::InitResource() {
    BulletBaseController::InitResource();
    ResourceID = BulletKindSupport::SkillResourceID(*this);
}

void BulletLayStormLaserChildController::InitAppear() {
    BulletBaseController::InitAppear();
    // Release leaves these as they were, so a shot handed out again must clear them here. A
    // leftover ready flag would launch it without waiting for the parent, and a leftover fade
    // timer would make DisAppear return at once.
    IsReady = false;
    LockOnEnemy = nullptr;
    disappearTimer_.reset();
    // A waiting shot hits nothing; HomingTarget switches the collider on later in the flight.
    if (Engine::SphereCollider* c = LaserCollider()) c->set_enabled(false);
    // The arc is a look of this client's own: it is drawn off the shared sequence, so the
    // clients' arcs differ while the damage stays the turn player's.
    Engine::Random& local = Engine::LocalRandom::Current();
    const float w = local.Range(-laserOrbitWidthRange, laserOrbitWidthRange);
    const float h = local.Range(laserOrbitMinHeight, laserOrbitMaxHeight);
    const Vector3 swing(w, h, -laserOrbitRetreatDepth);
    flight.remainTime = homingDuration;
    flight.acceleration = swing;
    // The shot opens by moving backwards from its facing, with the random swing added, which bends
    // the path before it comes round to the target.
    flight.velocity = transform()->forward() * -1.0f + swing;
    flight.position = flight.previousPosition = position();
    const Master::PlayerSkillEffect* effect = PlayerSkillEffect();
    const float s = effect ? static_cast<float>(effect->SizeX) * 0.001f : 0.0f;
    // SizeX is in thousandths, so 500 scales width and height to 0.5. Depth stays at 1.
    transform()->set_localScale(Vector3(s, s, 1));
}

void BulletLayStormLaserChildController::UpdateAppear(float deltaTime) {
    BulletBaseController::UpdateAppear(deltaTime);
    if (IsReady) Attack();
}

void BulletLayStormLaserChildController::InitAttack() {
    BulletBaseController::InitAttack();
    Battle::EnemyBaseController* target = LockOnEnemy.get();
    // The parent hands over null when it has no target for this shot. The base DisAppear is called
    // directly because no body visual has been taken yet, so there is nothing to fade or swap.
    if (!target) {
        BulletBaseController::DisAppear();
        return;
    }
    // Where the target stands now: the shot does not follow it.
    landingPosition = target->position();
    bodyResource = LaserVisuals::Take(*this, 0, std::nullopt);
    PlayOneShotPan(kShotSound, 1.0f);
}

void BulletLayStormLaserChildController::UpdateAttack(float deltaTime) {
    BulletBaseController::UpdateAttack(deltaTime);
    // The base update may already have moved the shot out of its attack, so the state is checked
    // again before flying. A fading shot is still in the attack state until its fade timer ends.
    if (IsState(ObjectState::Attack)) HomingTarget(deltaTime);
}

void BulletLayStormLaserChildController::HomingTarget(float deltaTime) {
    // Once the time has run out the shot stays where it is: this returns before the step on every
    // later update too, and the repeated DisAppear calls stop at the running fade timer.
    if (flight.remainTime < 0.0f) {
        DisAppear();
        return;
    }
    // It hits only in the second half of its flight, once it has turned onto its target.
    if (Engine::SphereCollider* c = LaserCollider()) c->set_enabled(flight.remainTime < homingDuration * 0.5f);
    flight.Step(landingPosition, deltaTime);
    transform()->set_position(flight.position);
    const Vector3 heading = flight.Heading();
    // A zero heading has no direction to look along, so the last rotation is kept.
    if (heading.sqrMagnitude() > 0.0f) transform()->set_rotation(Engine::Quaternion::LookRotation(heading));
}

// The damage is dealt first, then the fade starts. Further hits during the fade do not restart it.
void BulletLayStormLaserChildController::DamageEnemy(ObjectBaseController* enemy) {
    BulletBaseController::DamageEnemy(enemy);
    DisAppear();
}

void BulletLayStormLaserChildController::DisAppear() {
    // Once a life: it fades for its time, still flying, then goes.
    if (disappearTimer_) return;
    // The landing visual replaces the body at the start of the fade, so it shows for
    // disappearDuration before the base DisAppear takes the shot away. The kept handle marks the
    // fade as begun.
    disappearTimer_ = TimeUtility::SetTimer(
        disappearDuration,
        [this] {
            landingResource = LaserVisuals::Take(*this, 1, std::nullopt);
            LaserVisuals::GiveBack(*this, bodyResource);
        },
        nullptr, [this] { BulletBaseController::DisAppear(); },
        [this](const TimeUtility::Routine& routine) { AddTimer(routine); }, true);
}

void BulletLayStormLaserChildController::Release() {
    BulletBaseController::Release();
    LaserVisuals::GiveBack(*this, bodyResource);
    // The fade takes the landing visual but does not return it, so it is given back here.
    LaserVisuals::GiveBack(*this, landingResource);
}

// --- the volley --------------------------------------------------------------------------------

Engine::SceneObject* BulletLayStormLaserParentController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = BulletKindSupport::TemplateObject(scene, "BulletLayStormLaserParent");
    return LaserVisuals::WithKind<BulletLayStormLaserParentController>(o);
}

// Param1 caps how many targets are picked, and Param2 below is the number of shots per target.
// Both are 0 without an effect record.
int32_t BulletLayStormLaserParentController::MaxTargetCount() const {
    const Master::PlayerSkillEffect* effect = PlayerSkillEffect();
    return effect ? effect->Param1 : 0;
}

int32_t BulletLayStormLaserParentController::LaserUnit() const {
    const Master::PlayerSkillEffect* effect = PlayerSkillEffect();
    return effect ? effect->Param2 : 0;
}

void BulletLayStormLaserParentController::InitAppear() {
    BulletParentBaseController::InitAppear();
    const BulletLockOn::TargetPick pick = BulletLockOn::PickTargets(*this, MaxTargetCount(), nullptr);
    targetCount_ = pick.count;
    // The picked order matters: InitAttack finds a shot's target by its index in this list.
    targetEnemies_.assign(pick.enemies.begin(), pick.enemies.end());
    const BulletCreateParam& param = ChildParam();
    for (int32_t i = 0; i < LaserCount(); ++i) CreateChild(kShotIndex, position(), Vector3(), param);
}

void BulletLayStormLaserParentController::UpdateAppear(float deltaTime) {
    BulletParentBaseController::UpdateAppear(deltaTime);
    // Waits for the whole volley before releasing any shot. With a count of 0 this passes at once,
    // and the first UpdateAttack then ends the parent.
    if (ChildCount() == LaserCount()) Attack();
}

void BulletLayStormLaserParentController::InitAttack() {
    BulletParentBaseController::InitAttack();
    // Target i takes shots i × unit to (i + 1) × unit − 1; shot n goes n × 0.15 s from now.
    const int32_t unit = std::max<int32_t>(1, LaserUnit());
    // The unit is at least 1, which keeps the division below from dividing by zero. With a unit of
    // 3, shots 0 to 2 take target 0 and shot 4 takes target 1, leaving 0.6 s after the start.
    ReleaseChildren(fireDelayTime, LaserCount(), [this, unit](BulletBaseController& child, int32_t n) {
        auto* shot = dynamic_cast<BulletLayStormLaserChildController*>(&child);
        if (!shot) return;
        const size_t target = static_cast<size_t>(n / unit);
        // An index past the end of the list gives null, and the shot then leaves as soon as it
        // enters its attack.
        shot->LockOnEnemy = target < targetEnemies_.size() ? targetEnemies_[target].get() : nullptr;
        shot->IsReady = true;
    });
}

void BulletLayStormLaserParentController::UpdateAttack(float deltaTime) {
    BulletParentBaseController::UpdateAttack(deltaTime);
    // Shots still waiting for their turn count as children, so the parent stays through the whole
    // staggered release.
    if (ChildCount() == 0) DisAppear();
}

}  // namespace Ovani
