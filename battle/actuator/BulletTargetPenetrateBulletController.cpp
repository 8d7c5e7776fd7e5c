/*
 * Fires a series of shots from the current ball toward a marker on the field. In its late update
 * the marker checks that play and the ball let it go on, counts its life and its shot interval at
 * the balls' slow rate, and calls Fire as intervals elapse. Shots are created through the
 * BulletManager and fly on their own, so the marker lets go of its child bullets before it asks
 * for its own removal. A shot flies straight until a wall or an enemy stops it or play ends.
 */
#include "battle/actuator/BulletTargetPenetrateBulletController.h"

#include <cmath>

#include "battle/actuator/BulletKindSupport.h"
#include "battle/actuator/BulletManager.h"
#include "battle/actuator/BulletResourceBaseController.h"
#include "battle/actuator/BulletStraightFlight.h"
#include "battle/actuator/SkillIds.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "data/master/SkillRecords.h"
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
constexpr SoundID kDriveBall = static_cast<SoundID>(40008);   // se_drive_ball
constexpr SoundID kTimeFinish = static_cast<SoundID>(70008);  // se_ball_time_finish
constexpr EffectID kVanish = static_cast<EffectID>(178);      // Bullet_Vanish
constexpr int32_t kShotIndex = 1;
constexpr float kDegrees = 57.29578f;

}  // namespace

// --- the marker --------------------------------------------------------------------------------

Engine::SceneObject* BulletTargetPenetrateBulletParentController::BuildTemplate(Engine::Scene& scene) {
    return LaserVisuals::WithKind<BulletTargetPenetrateBulletParentController>(BulletKindSupport::TemplateObject(scene, "BulletTargetPenetratorParent"));
}

void BulletTargetPenetrateBulletParentController::InitResource() {
    BulletTargetBaseController::InitResource();
    ResourceID = BulletKindSupport::SkillResourceID(*this);
}

void BulletTargetPenetrateBulletParentController::InitAppear() {
    BulletTargetBaseController::InitAppear();
    isMakedTaget = isSkillActive = false;
    timer = 0.0f;
    bulletCount = bulletStartIndex = addedChildCount = 0;
    attackFinished_ = false;
    appearTimer = Framework::Utility::TimeController(bulletAppearTime, false, 0.0f);
    BallManager* balls = BallManager::Instance();
    BallBaseController* ball = balls ? balls->CurrentBallController() : nullptr;
    ballObject = ball ? ball->sceneObject() : nullptr;
    appearResource = LaserVisuals::Take(*this, 0, std::nullopt);
    const Master::PlayerSkillEffect* effect = PlayerSkillEffect();
    // Both values are in milliseconds, with 1000 and 10000 used for a 0 or absent record. Those
    // defaults give a count of 10, a shot interval of 1 s and a life of 10 s; an interval of 3000
    // gives 10000 / 3000 = 3.
    const int32_t interval = effect && effect->Param1 != 0 ? effect->Param1 : 1000;
    const int32_t duration = effect && effect->Time != 0 ? static_cast<int32_t>(effect->Time) : 10000;
    // A negative interval keeps the count a new marker has: no shot.
    if (interval >= 1) bulletMaxCount = duration / interval;
    // A leftTime set beforehand is kept as the marker's life, while bulletMaxCount still comes
    // from the full duration.
    if (leftTime == 0.0f) leftTime = static_cast<float>(duration) / 1000.0f;
    skillTime = static_cast<float>(interval) / 1000.0f;
    attackTimer = Framework::Utility::TimeController(leftTime, false, 0.0f);
}

void BulletTargetPenetrateBulletParentController::UpdateAppear(float deltaTime) {
    BulletTargetBaseController::UpdateAppear(deltaTime);
    appearTimer.Update(deltaTime);
    if (appearTimer.IsFinish()) SetFadeFlag(false);
}

void BulletTargetPenetrateBulletParentController::LateUpdateObject(float deltaTime) {
    BulletTargetBaseController::LateUpdateObject(deltaTime);
    BallManager* balls = BallManager::Instance();
    BallBaseController* current = BulletKindSupport::CurrentBall();
    // Any of these ends the pass here, so neither the life nor the shot interval runs down
    // meanwhile.
    if (!BulletKindSupport::InPlay(*this) || !current || current->IsScreenGuradedFlag || !IsState(ObjectState::Appear)) return;
    // Without its ball the marker follows the current one but counts nothing. The scene object is
    // taken once that ball moves; while isBallReturned stays set, this branch is entered again.
    if (isBallReturned || !ballObject.get()) {
        parentBall = current;
        if (current->IsState(ObjectState::Move)) ballObject = current->sceneObject();
        isSkillActive = false;
        if (attackFinished_ && hasParent) DestroyAll();
        return;
    }
    if (!parentBall.get() || parentBall.get() != current) {
        parentBall = current;
        hasParent = true;
        isSkillActive = !current->IsInvalid();
    }
    BallBaseController* ball = parentBall.get();
    // One rate slows both clocks alike: at 0.5 a life of 10 s takes 20 s and shots come half as
    // often, so their number holds.
    const float s = balls->AnySlowRate();
    attackTimer.Update(s * deltaTime);
    attackFinished_ = attackTimer.IsFinished();
    isSkillActive = !ball->IsInvalid();
    // Checked before the shot clock, so no shot leaves in the frame that ends the marker.
    if (attackFinished_ || ball->IsState(ObjectState::Dead)) {
        DestroyAll();
        return;
    }
    // Kept as the skill has always counted: the shot that would be the last is never fired, so
    // at most bulletMaxCount − 1 shots fly.
    if (bulletStartIndex + 1 >= bulletMaxCount) return;
    timer += s * deltaTime;
    if (timer > skillTime) {
        // The remainder carries over: 1.03 s against an interval of 1 s leaves 0.03 s. At most one
        // shot goes per frame, and an interval that ends while the ball is invalid is used up
        // without a shot.
        ++bulletStartIndex;
        timer -= skillTime;
        if (isSkillActive) Fire();
    }
}

void BulletTargetPenetrateBulletParentController::Fire() {
    BallBaseController* ball = parentBall.get();
    BulletManager* manager = BulletManager::Of(sceneObject()->world());
    if (!ball || !manager) return;
    if (!isMakedTaget) {
        targetResource = LaserVisuals::Take(*this, 1, std::nullopt);
        isMakedTaget = true;
    }
    if (!BulletParameter) BulletParameter.emplace();
    BulletParameter->GuidString = guid().ToString();
    BulletParameter->ResourceID = ResourceID;
    const Vector3 d = (position() - ball->position()).normalized();
    // Yaw 0 points along +z and grows toward +x, so a marker straight to the +x side gives 90.
    // Height has no part in it, and the shot is launched level.
    const float yaw = std::atan2(d.x, d.z) * kDegrees;
    const BulletCreateParam param = *BulletParameter;
    manager->CreateBullet(PlayerSkillID(PlayerSkillIDs::TargetPenetrateBullet), kShotIndex, ball->position(), Vector3(0, yaw, 0),
                          &param);
}

void BulletTargetPenetrateBulletParentController::AddChild(ObjectBaseController* child) {
    if (!child) return;
    // The shot is counted here but flies in the field's space, not under the marker: a marker
    // that leaves before its shots must not take them with it.
    BulletTargetBaseController::AddChild(child);
    ++bulletCount;
    ++addedChildCount;
}

void BulletTargetPenetrateBulletParentController::DestroyAllChild() {
    // The loop walks a local list, because RemoveChild changes the marker's children meanwhile.
    const ChildArray children = ChildObjectArray();
    for (ObjectBaseController* child : children) {
        // The shots fly on; they are only no longer the marker's.
        if (dynamic_cast<BulletBaseController*>(child)) RemoveChild(child);
    }
}

void BulletTargetPenetrateBulletParentController::DestroyAll() {
    hasParent = false;
    parentBall = nullptr;
    // Shots are detached before the removal is requested, so that they outlive the marker. With
    // hasParent already cleared, a following DestroyAllTarget does nothing.
    DestroyAllChild();
    BulletKindSupport::RequestRemoval(*this);
}

void BulletTargetPenetrateBulletParentController::DestroyAllTarget() {
    if (hasParent) DestroyAll();
}

void BulletTargetPenetrateBulletParentController::OnShotService() {
    BulletTargetBaseController::OnShotService();
    isBallReturned = false;
}

void BulletTargetPenetrateBulletParentController::OnStartTeamSkill() {
    BulletTargetBaseController::OnStartTeamSkill();
    // Holds LateUpdateObject in its waiting branch until OnShotService clears the flag; life and
    // interval then resume where they stopped.
    isBallReturned = true;
}

void BulletTargetPenetrateBulletParentController::OnStartBulletTime() {
    BulletTargetBaseController::OnStartBulletTime();
    isBallReturned = true;
}

void BulletTargetPenetrateBulletParentController::Release() {
    BulletTargetBaseController::Release();
    LaserVisuals::GiveBack(*this, appearResource);
    LaserVisuals::GiveBack(*this, targetResource);
    parentBall = nullptr;
    ballObject = nullptr;
    // InitAppear does not reset these two flags, so they must be cleared here before the marker is
    // used again.
    hasParent = isBallReturned = false;
}

// --- a shot ------------------------------------------------------------------------------------

Engine::SceneObject* BulletTargetPenetrateBulletChildController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = BulletKindSupport::TemplateObject(scene, "BulletTargetPenetratorChild", true, 0.3f);
    return LaserVisuals::WithKind<BulletTargetPenetrateBulletChildController>(o);
}

void BulletTargetPenetrateBulletChildController::InitResource() {
    BulletBaseController::InitResource();
    ResourceID = BulletKindSupport::SkillResourceID(*this);
}

void BulletTargetPenetrateBulletChildController::InitMove() {
    BulletBaseController::InitMove();
    SetFadeFlag(false);
    speedPower = initSpeedPower;
    bodyResource = LaserVisuals::Take(*this, 0, std::nullopt);
    PlayOneShotPan(kDriveBall, 1.0f);
}

void BulletTargetPenetrateBulletChildController::UpdateMove(float deltaTime) {
    BulletBaseController::UpdateMove(deltaTime);
    if (!BulletKindSupport::InPlay(*this)) {
        // Cleared first, so the shot does not drift on with its last step while it vanishes.
        speed = Vector3();
        CreateVanishEffect(kVanish, kTimeFinish);
        DisAppear();
        return;
    }
    BallManager* balls = BallManager::Instance();
    // speed is the step for this frame: a speedPower of 20, a deltaTime of 0.02 and a slow rate of
    // 0.5 give 0.2. Recomputing it lets a slow rate that changes in flight take hold.
    speed = forward() * speedPower * deltaTime * (balls ? balls->AnySlowRate() : 1.0f);
}

void BulletTargetPenetrateBulletChildController::HitEnemy(ObjectBaseController* enemy, const Collision& collision) {
    BulletBaseController::HitEnemy(enemy, collision);
    // Others are damaged and passed through.
    if (enemy && StraightFlight::StopsBullet(*this, *enemy)) DisAppear();
}

void BulletTargetPenetrateBulletChildController::HitLaserWall(const Collision& collision) {
    BulletBaseController::HitLaserWall(collision);
    // Heading up-field it crosses the laser wall; toward the players it stops there.
    if (!(Vector3::Dot(forward(), Vector3(0, 0, 1)) > 0.0f)) DisAppear();
}

void BulletTargetPenetrateBulletChildController::HitSideWall(const Collision& collision) {
    BulletBaseController::HitSideWall(collision);
    DisAppear();
}

void BulletTargetPenetrateBulletChildController::HitBumperWall(const Collision& collision) {
    BulletBaseController::HitBumperWall(collision);
    // Another bullet's visual tagged as a wall does not end the shot.
    if (StraightFlight::IsFieldWall(collision)) DisAppear();
}

void BulletTargetPenetrateBulletChildController::Release() {
    BulletBaseController::Release();
    speed = Vector3();
    LaserVisuals::GiveBack(*this, bodyResource);
}

}  // namespace Ovani
