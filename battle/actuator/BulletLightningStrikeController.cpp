/*
 * Splits the skill between a parent that chooses and times the strikes and children that carry
 * them out. The parent picks its enemies while appearing, creates one child for each counted
 * target and attacks once they are all present. It then releases them in turn by writing an enemy
 * and a ready flag into each. A child polls that flag while appearing, and its attack step does
 * the whole strike and starts its own departure. The parent leaves when its last child is gone.
 */
#include "battle/actuator/BulletLightningStrikeController.h"

#include "battle/actuator/BulletKindSupport.h"
#include "battle/actuator/BulletLockOn.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/field/TimeUtility.h"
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
constexpr SoundID kStrikeSound = static_cast<SoundID>(40021);  // se_lightningstrike
constexpr int32_t kStrikeIndex = 1;
}  // namespace

// --- the strike --------------------------------------------------------------------------------

Engine::SceneObject* BulletLightningStrikeChildController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = BulletKindSupport::TemplateObject(scene, "BulletLightningStrikeChild", true, 0.5f);
    // Its visuals hang under a root of their own, hidden until the strike (the bullet itself
    // stays active: it waits for its release).
    Engine::SceneObject* root = scene.CreateObject("LightningRoot");
    root->transform()->SetParent(o->transform(), false);
    // InitAppear deactivates whatever this points at, so it must be the separate root:
    // deactivating the bullet's own object would hide more than the visuals.
    o->AddComponent<BulletLightningStrikeChildController>()->rootTransform = root->transform();
    return o;
}

Engine::SphereCollider* BulletLightningStrikeChildController::LightningCollider() const {
    return sceneObject() ? sceneObject()->GetComponent<Engine::SphereCollider>() : nullptr;
}

void BulletLightningStrikeChildController::InitResource() {
    BulletBaseController::InitResource();
    ResourceID = BulletKindSupport::SkillResourceID(*this);
}

// Puts back what an earlier use may have left: the flags, the enemy, and the collider, which has
// to stay off so that a waiting strike hits nothing.
void BulletLightningStrikeChildController::InitAppear() {
    BulletBaseController::InitAppear();
    IsReady = false;
    leaving_ = false;
    LockOnEnemy = nullptr;
    if (Engine::SphereCollider* c = LightningCollider()) c->set_enabled(false);
    if (Engine::Transform* root = rootTransform.get()) root->sceneObject()->SetActive(false);
}

void BulletLightningStrikeChildController::UpdateAppear(float deltaTime) {
    BulletBaseController::UpdateAppear(deltaTime);
    if (IsReady) Attack();
}

void BulletLightningStrikeChildController::InitAttack() {
    BulletBaseController::InitAttack();
    Battle::EnemyBaseController* enemy = LockOnEnemy.get();
    // The enemy can vanish between the pick and the release. The strike then leaves through the
    // base at once, without the flash time, with its collider still off and its root hidden.
    if (!enemy || enemy->IsDisAppeared()) {
        BulletBaseController::DisAppear();
        return;
    }
    if (Engine::SphereCollider* c = LightningCollider()) c->set_enabled(true);
    // Position and scale are read once, at the moment of the strike; the bolt does not follow an
    // enemy that moves on.
    transform()->set_position(enemy->position());
    transform()->set_localScale(enemy->transform()->localScale());
    if (Engine::Transform* root = rootTransform.get()) root->sceneObject()->SetActive(true);
    appearResource = LaserVisuals::Take(*this, 0, std::nullopt);
    bodyResource = LaserVisuals::Take(*this, 1, std::nullopt);
    // The bolt's tilt is a look of this client's own, drawn from the looks' generator.
    if (Engine::Transform* body = LaserVisuals::TransformOf(bodyResource)) {
        Engine::Random& looks = Engine::PresentationRandom::Current();
        const float r = lightningAngleRange;
        // Drawn into named values first because C++ leaves the order of function arguments open,
        // which could swap the draws between axes. With the default range each lies between -15
        // and 15.
        const float a = looks.Range(-r, r), b = looks.Range(-r, r), c = looks.Range(-r, r);
        body->set_localRotation(Engine::Quaternion::Euler(a, b, c));
    }
    landingResource = LaserVisuals::Take(*this, 2, std::nullopt);
    PlayOneShotPan(kStrikeSound, 1.0f);
    // This is the override below, so the strike stays for disappearDuration, 1 second by default,
    // with its collider on.
    DisAppear();
}

// The callback names the base's DisAppear; a plain call would come back into this override instead
// of leaving. InitAppear clears leaving_ for the next use.
void BulletLightningStrikeChildController::DisAppear() {
    // It flashes on in its attack for its time, then leaves.
    BulletKindSupport::LeaveAfter(*this, disappearDuration, leaving_, [this] { BulletBaseController::DisAppear(); });
}

void BulletLightningStrikeChildController::Release() {
    BulletBaseController::Release();
    LaserVisuals::GiveBack(*this, appearResource);
    LaserVisuals::GiveBack(*this, bodyResource);
    LaserVisuals::GiveBack(*this, landingResource);
}

// --- the cloud ---------------------------------------------------------------------------------

Engine::SceneObject* BulletLightningStrikeParentController::BuildTemplate(Engine::Scene& scene) {
    return LaserVisuals::WithKind<BulletLightningStrikeParentController>(
        BulletKindSupport::TemplateObject(scene, "BulletLightningStrikeParent"));
}

// Without a skill effect record this is 0, yet the pick still counts one target, so one strike is
// created.
int32_t BulletLightningStrikeParentController::MaxTargetCount() const {
    const Master::PlayerSkillEffect* effect = PlayerSkillEffect();
    return effect ? effect->Param1 : 0;
}

void BulletLightningStrikeParentController::InitAppear() {
    BulletParentBaseController::InitAppear();
    // Which strike goes to which enemy is each client's own draw; the damage is the turn
    // player's alone.
    const BulletLockOn::TargetPick pick = BulletLockOn::PickTargets(*this, MaxTargetCount(), &Engine::LocalRandom::Current());
    // The count is at least 1 even when no enemy was found, so it can exceed the list's size. With
    // a maximum of 5, three enemies give 3 strikes; none gives 1 strike with no enemy, which
    // carries the cloud through its normal course.
    targetCount_ = pick.count;
    targetEnemies_.assign(pick.enemies.begin(), pick.enemies.end());
    const BulletCreateParam& param = ChildParam();
    // The children wait at the cloud's position; each moves to its enemy only when it strikes.
    for (int32_t i = 0; i < targetCount_; ++i) CreateChild(kStrikeIndex, position(), Vector3(), param);
}

void BulletLightningStrikeParentController::UpdateAppear(float deltaTime) {
    BulletParentBaseController::UpdateAppear(deltaTime);
    // Attacking earlier would start the releases before each target has its child.
    if (ChildCount() == targetCount_) Attack();
}

void BulletLightningStrikeParentController::InitAttack() {
    BulletParentBaseController::InitAttack();
    FireLightning();
}

void BulletLightningStrikeParentController::FireLightning() {
    ReleaseChildren(fireDelayTime, targetCount_, [this](BulletBaseController& child, int32_t i) {
        auto* strike = dynamic_cast<BulletLightningStrikeChildController*>(&child);
        if (!strike) return;
        const size_t at = static_cast<size_t>(i);
        // The place is checked because the list may be shorter than the count; a strike given no
        // enemy leaves as soon as it is ready.
        strike->LockOnEnemy = at < targetEnemies_.size() ? targetEnemies_[at].get() : nullptr;
        // Set after the enemy, since the child reads LockOnEnemy as soon as it sees this flag.
        strike->IsReady = true;
    });
}

void BulletLightningStrikeParentController::UpdateAttack(float deltaTime) {
    BulletParentBaseController::UpdateAttack(deltaTime);
    // Children remove themselves, so an empty list means that the last strike has finished its
    // flash.
    if (ChildCount() == 0) DisAppear();
}

}  // namespace Ovani
