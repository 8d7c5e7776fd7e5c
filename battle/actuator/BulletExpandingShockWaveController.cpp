/*
 * Sends one widening shock wave at each picked enemy. The parent creates the waves at its own
 * place, waits until all are alive, then releases them one after another by giving each a target
 * and raising IsReady; it leaves once none is alive. A released wave turns to its target, flies
 * level and grows with the distance covered. It bursts on a wall or a stopping enemy only late in
 * its way. The wave's own DisAppear puts a timed burst before the base's, so disappearTimer, not
 * the state, tells that a wave is ending.
 */
#include "battle/actuator/BulletExpandingShockWaveController.h"

#include <algorithm>

#include "battle/actuator/BulletKindSupport.h"
#include "battle/actuator/BulletResourceBaseController.h"
#include "battle/actuator/BulletStraightFlight.h"
#include "battle/actuator/SkillIds.h"
#include "battle/enemy/EnemyBaseController.h"
#include "data/master/SkillRecords.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani {

using Engine::Vector3;

namespace {
constexpr SoundID kShockWave = static_cast<SoundID>(40015);        // se_shock_wave
constexpr SoundID kShockWaveImpact = static_cast<SoundID>(40016);  // se_shock_wave_impact
constexpr int32_t kWaveIndex = 1;
// Length of the ray that looks for the wall a wave will land on.
constexpr float kReach = 100.0f;

// Makes the callback that hands a timer's routine to the object. It holds the object by reference,
// so it must not be kept longer than the object lives.
auto Keep(ObjectBaseController& object) {
    return [&object](const TimeUtility::Routine& routine) { object.AddTimer(routine); };
}
}  // namespace

// --- the parent --------------------------------------------------------------------------------

Engine::SceneObject* BulletExpandingShockWaveParentController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = BulletKindSupport::TemplateObject(scene, "BulletExpandingShockWaveParent");
    return LaserVisuals::WithKind<BulletExpandingShockWaveParentController>(o);
}

// Without a skill record the limit is 0.
int32_t BulletExpandingShockWaveParentController::MaxTargetCount() const {
    const Master::PlayerSkillEffect* effect = PlayerSkillEffect();
    return effect ? effect->Param1 : 0;
}

const BulletLockOn::TargetPick& BulletExpandingShockWaveParentController::Targets() {
    // Picked once per appearance, so the number of waves and the enemies they are given come from
    // the same choice, even if enemies move between creation and release.
    if (!targetsPicked_) {
        targetsPicked_ = true;
        targets_ = BulletLockOn::PickTargets(*this, MaxTargetCount(), nullptr);
        targetRefs_.assign(targets_.enemies.begin(), targets_.enemies.end());
    }
    return targets_;
}

BulletParentBaseController::Children<BulletExpandingShockWaveChildController>
BulletExpandingShockWaveParentController::ShockWaveList() const {
    return ChildList<BulletExpandingShockWaveChildController>();
}

void BulletExpandingShockWaveParentController::InitAppear() {
    BulletParentBaseController::InitAppear();
    // Cleared before the waves are counted, so the next call to Targets picks anew and does not
    // reuse the enemies of an earlier appearance.
    targetsPicked_ = false;
    const BulletCreateParam& param = ChildParam();
    const int32_t count = TargetCount();
    // All waves start at the parent's place without rotation; each one turns itself when it
    // attacks.
    for (int32_t i = 0; i < count; ++i) CreateChild(PlayerSkillIDs::ExpandingShockWave, kWaveIndex, position(), Vector3(), param);
}

void BulletExpandingShockWaveParentController::UpdateAppear(float deltaTime) {
    BulletParentBaseController::UpdateAppear(deltaTime);
    // With no targets 0 equals 0, so the parent goes straight on to the attack and UpdateAttack
    // then ends it.
    if (AliveCount() == TargetCount()) Attack();
}

void BulletExpandingShockWaveParentController::InitAttack() {
    BulletParentBaseController::InitAttack();
    FireShockWave();
}

void BulletExpandingShockWaveParentController::FireShockWave() {
    // Called for its effect: targetRefs_ must be filled before the first wave is released.
    Targets();
    // The waves' timers are this volley's own and go with it, so the targets are read from it.
    ReleaseChildren(fireDelayTime, TargetCount(), [this](BulletBaseController& child, int32_t n) {
        if (auto* wave = dynamic_cast<BulletExpandingShockWaveChildController*>(&child)) {
            // Only a signal: the wave starts its attack in its own next UpdateAppear, and by then
            // TargetEnemy is set too.
            wave->IsReady = true;
            const auto& targets = targetRefs_;
            // A wave beyond the list shares the last target: with 3 targets, wave number 4 takes
            // index 2. The empty list is handled first because size() - 1 would wrap around there.
            wave->TargetEnemy =
                targets.empty() ? nullptr : targets[std::min<size_t>(static_cast<size_t>(n), targets.size() - 1)].get();
        }
        ShakeCamera();
    });
}

void BulletExpandingShockWaveParentController::UpdateAttack(float deltaTime) {
    BulletParentBaseController::UpdateAttack(deltaTime);
    if (AliveCount() == 0) DisAppear();
}

// --- a wave ------------------------------------------------------------------------------------

Engine::SceneObject* BulletExpandingShockWaveChildController::BuildTemplate(Engine::Scene& scene) {
    // A solid ring of unit size on the ground, widened by the wave's scale: its contacts with
    // walls and enemies decide where it bursts.
    Engine::SceneObject* o = BulletKindSupport::TemplateObject(scene, "BulletExpandingShockWaveChild", true, 0.5f);
    return LaserVisuals::WithKind<BulletExpandingShockWaveChildController>(o);
}

// The record holds thousandths, so a SizeX of 1500 is a size of 1.5.
float BulletExpandingShockWaveChildController::InitialSize() const {
    const Master::PlayerSkillEffect* effect = PlayerSkillEffect();
    return effect ? static_cast<float>(effect->SizeX) * 0.001f : 0.0f;
}

void BulletExpandingShockWaveChildController::InitResource() {
    BulletBaseController::InitResource();
    ResourceID = BulletKindSupport::SkillResourceID(*this);
}

// Clears what an earlier use may have left, so the wave cannot fire before the parent releases it.
void BulletExpandingShockWaveChildController::InitAppear() {
    BulletBaseController::InitAppear();
    IsReady = false;
    TargetEnemy = nullptr;
    disappearTimer = nullptr;
    // The starting point from which ExpandShockWave measures the distance covered; it has to stay
    // fixed during the flight.
    muzzlePosition = position();
    const float s = InitialSize();
    // Only x and z carry the size. The height stays 1, here and as the wave grows.
    transform()->set_localScale(Vector3(s, 1.0f, s));
}

void BulletExpandingShockWaveChildController::UpdateAppear(float deltaTime) {
    BulletBaseController::UpdateAppear(deltaTime);
    if (IsReady) Attack();
}

void BulletExpandingShockWaveChildController::InitAttack() {
    BulletBaseController::InitAttack();
    EnemyBaseController* target = TargetEnemy.get();
    if (!target) {
        // Calls the base directly: a wave whose target is gone has shown nothing yet, so it leaves
        // without the burst and its sound.
        BulletBaseController::DisAppear();
        return;
    }
    Vector3 toTarget = target->position() - position();
    // Flattened so that the wave turns only about the vertical axis and stays at its height while
    // it flies.
    toTarget.y = 0.0f;
    // A wave right above or below its target has no direction to look in and keeps its rotation.
    if (toTarget.sqrMagnitude() > 0.0f) {
        const float yaw = Engine::Quaternion::LookRotation(toTarget, Vector3::up()).eulerAngles().y;
        transform()->set_eulerAngles(Vector3(0, yaw, 0));
    }
    const auto walls = GetRaycastHitWallList(position(), kReach);
    landingPosition = walls.empty() ? Vector3() : walls.front().point;
    // The length of the whole way, fixed at the start; IsLandingBullet weighs the present position
    // against it.
    initialDistance = Vector3::Distance(position(), landingPosition);
    BulletBaseController::ResourcePlacement free;
    // Of the skill's resources, 0 is the muzzle, 1 the body that flies and 2 the landing.
    muzzleResource = InstantiateResource(ResourceID, 0, false, nullptr, free);
    if (BulletResourceBaseController* m = muzzleResource.get()) {
        Engine::Transform* root = rootTransform.get();
        m->transform()->set_position(root ? root->position() : position());
    }
    bodyResource = LaserVisuals::Take(*this, 1, std::nullopt);
    PlayOneShotPan(kShockWave, 1.0f);
}

void BulletExpandingShockWaveChildController::MoveShockWave(float deltaTime) {
    transform()->set_position(position() + forward() * moveSpeed * deltaTime);
}

void BulletExpandingShockWaveChildController::ExpandShockWave() {
    const Master::PlayerSkillEffect* effect = PlayerSkillEffect();
    if (!effect) return;
    const float travelled = Vector3::Distance(muzzlePosition, position());
    // Grows by Param2 thousandths per unit travelled up to Param3 thousandths, so the size depends
    // on distance and not on frame rate. With SizeX 1000, Param2 500 and Param3 3000 the wave is
    // 2.0 wide after 2 units, 3.0 after 4, and stays there.
    const float size = std::min(InitialSize() + travelled * static_cast<float>(effect->Param2) * 0.001f,
                                static_cast<float>(effect->Param3) * 0.001f);
    transform()->set_localScale(Vector3(size, 1.0f, size));
}

bool BulletExpandingShockWaveChildController::IsLandingBullet() const {
    return StraightFlight::IsLandingBullet(position(), landingPosition, initialDistance);
}

void BulletExpandingShockWaveChildController::UpdateAttack(float deltaTime) {
    BulletBaseController::UpdateAttack(deltaTime);
    // A wave that is bursting stays in the Attack state until the base's DisAppear runs, so this
    // check is what stops it from moving and growing.
    if (disappearTimer) return;
    MoveShockWave(deltaTime);
    ExpandShockWave();
}

void BulletExpandingShockWaveChildController::HitEnemy(ObjectBaseController* enemy, const Collision& collision) {
    // The base handles every contact, early ones too; the conditions below only decide whether the
    // wave ends there.
    BulletBaseController::HitEnemy(enemy, collision);
    if (enemy && IsState(ObjectState::Attack) && IsLandingBullet() && StraightFlight::StopsBullet(*this, *enemy)) DisAppear();
}

void BulletExpandingShockWaveChildController::WallContact(const Collision& collision) {
    // A wall passed in the first half of the way does not stop the wave.
    if (IsState(ObjectState::Attack) && IsLandingBullet() && StraightFlight::IsFieldWall(collision)) DisAppear();
}

// Side, bumper and laser walls are treated alike, all by the one rule in WallContact.
void BulletExpandingShockWaveChildController::HitSideWall(const Collision& collision) { WallContact(collision); }
void BulletExpandingShockWaveChildController::HitBumperWall(const Collision& collision) { WallContact(collision); }
void BulletExpandingShockWaveChildController::HitLaserWall(const Collision& collision) { WallContact(collision); }

void BulletExpandingShockWaveChildController::DisAppear() {
    // A wave can touch a wall and several enemies while it ends; only the first contact may start
    // the burst, or the impact would be shown and heard again.
    if (disappearTimer || IsState(ObjectState::DisAppear)) return;
    disappearTimer = TimeUtility::SetTimer(
        disappearDuration,
        [this] {
            // The landing goes where the body visual stands, so its position has to be read before
            // the body is given back below. Without a body the wave's own position serves.
            const Engine::Transform* wave = LaserVisuals::TransformOf(bodyResource);
            const Vector3 at = wave ? wave->position() : position();
            BulletBaseController::ResourcePlacement free;
            landingResource = InstantiateResource(ResourceID, 2, false, nullptr, free);
            if (BulletResourceBaseController* l = landingResource.get()) l->transform()->set_position(at);
            LaserVisuals::GiveBack(*this, muzzleResource);
            LaserVisuals::GiveBack(*this, bodyResource);
            PlayOneShotPan(kShockWaveImpact, 1.0f);
        },
        nullptr, [this] { BulletBaseController::DisAppear(); }, Keep(*this), true);
}

void BulletExpandingShockWaveChildController::Release() {
    BulletBaseController::Release();
    LaserVisuals::GiveBack(*this, muzzleResource);
    LaserVisuals::GiveBack(*this, bodyResource);
    // The burst leaves the landing visual standing, so it is given back here. The other two are
    // given back again for a wave removed before it burst.
    LaserVisuals::GiveBack(*this, landingResource);
    // Left set, it would make UpdateAttack and DisAppear return at once if the wave were used
    // again before InitAppear cleared it.
    disappearTimer = nullptr;
    IsReady = false;
    TargetEnemy = nullptr;
}

}  // namespace Ovani
