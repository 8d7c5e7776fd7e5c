/*
 * Throws a volley of boomerangs and flies each one out and back. The thrower waits out its appear
 * time, picks targets and creates one child per target slot, then attacks once all of them are
 * there. Its attack releases the children at intervals, handing each its target and setting its
 * ready flag, which the child polls while appearing. From then on a child runs on its own chain of
 * timers, and the thrower leaves when it has no children left.
 */
#include "battle/actuator/BulletBoomerangController.h"

#include <cmath>

#include "battle/actuator/BulletFlights.h"
#include "battle/actuator/BulletKindSupport.h"
#include "battle/actuator/BulletLockOn.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyTargetChoice.h"
#include "battle/field/TimeUtility.h"
#include "data/master/SkillRecords.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani {

using Engine::Vector3;

namespace {
constexpr SoundID kFlightSound = static_cast<SoundID>(40017);  // se_boomerang_loop
constexpr int32_t kBoomerangIndex = 1;
// Radians in one degree, so dividing an angle in radians by it gives degrees.
constexpr float kDegrees = 3.14159265358979f / 180.0f;

}  // namespace

// --- a boomerang -------------------------------------------------------------------------------

Engine::SceneObject* BulletBoomerangChildController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = BulletKindSupport::TemplateObject(scene, "BulletBoomerangChild", true, 0.5f);
    return LaserVisuals::WithKind<BulletBoomerangChildController>(o);
}

void BulletBoomerangChildController::InitResource() {
    BulletBaseController::InitResource();
    ResourceID = BulletKindSupport::SkillResourceID(*this);
}

void BulletBoomerangChildController::InitAppear() {
    BulletBaseController::InitAppear();
    // The flag and the target are the thrower's to set. Clearing them here keeps a reused body
    // from attacking before its turn or at an earlier target.
    IsReady = false;
    leaving_ = false;
    TargetEnemy = nullptr;
    const Master::PlayerSkillEffect* effect = PlayerSkillEffect();
    // SizeX is in thousandths: 1500 gives a scale of 1.5. Without a record the scale is 0.
    const float s = effect ? static_cast<float>(effect->SizeX) * 0.001f : 0.0f;
    transform()->set_localScale(Vector3(s, s, s));
}

void BulletBoomerangChildController::UpdateAppear(float deltaTime) {
    BulletBaseController::UpdateAppear(deltaTime);
    if (IsReady) Attack();
}

void BulletBoomerangChildController::MoveTo(float t, bool returning) {
    // The way back swaps the end points and passes true for the flag, so t runs from 0 to 1 in
    // both directions.
    transform()->set_position(returning ? BulletFlights::SlerpFlight(farPoint_, throwPoint_, t, true)
                                        : BulletFlights::SlerpFlight(throwPoint_, farPoint_, t, false));
}

void BulletBoomerangChildController::InitAttack() {
    BulletBaseController::InitAttack();
    Battle::EnemyBaseController* target = TargetEnemy.get();
    if (!target) {
        // Calls the base version directly: a boomerang that never flew skips the delay that the
        // override below puts before leaving.
        BulletBaseController::DisAppear();
        return;
    }
    // Both ends are fixed here, so a target that moves or dies later doesn't bend the path. A
    // distance of 10 at speed 20 gives 0.5 seconds each way; a speed of 0 or less gives a flight
    // time of 0 instead of a division by zero.
    throwPoint_ = position();
    farPoint_ = target->position();
    flightTime_ = moveSpeed > 0.0f ? (farPoint_ - throwPoint_).magnitude() / moveSpeed : 0.0f;
    const auto keep = [this](const TimeUtility::Routine& routine) { AddTimer(routine); };
    // Three timers run in turn, out, hover and back, each started by the end callback of the one
    // before. Each is registered with this bullet through keep, which the callbacks hold by copy
    // because this method has returned by the time they run.
    TimeUtility::SetTimer(
        flightTime_,
        [this] {
            bodyResource = LaserVisuals::Take(*this, 0, std::nullopt);
            PlayOneShotPan(kFlightSound, 1.0f);
        },
        [this](float t) { MoveTo(t, false); },
        [this, keep] {
            // Puts the boomerang at the end of the curve before the hover, even if the last timed
            // step stopped short of 1.
            MoveTo(1.0f, false);
            TimeUtility::SetTimer(
                hoveringDuration, nullptr, nullptr,
                [this, keep] {
                    TimeUtility::SetTimer(
                        flightTime_, nullptr, [this](float t) { MoveTo(t, true); },
                        [this] {
                            MoveTo(1.0f, true);
                            DisAppear();
                        },
                        keep, true);
                },
                keep, true);
        },
        keep, true);
}

void BulletBoomerangChildController::DisAppear() {
    // The callback names the base method because a plain DisAppear call would come straight back
    // here.
    BulletKindSupport::LeaveAfter(*this, disappearDuration, leaving_, [this] { BulletBaseController::DisAppear(); });
}

void BulletBoomerangChildController::Release() {
    BulletBaseController::Release();
    LaserVisuals::GiveBack(*this, bodyResource);
    LaserVisuals::GiveBack(*this, landingResource);
}

// --- the thrower -------------------------------------------------------------------------------

Engine::SceneObject* BulletBoomerangParentController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = BulletKindSupport::TemplateObject(scene, "BulletBoomerangParent");
    return LaserVisuals::WithKind<BulletBoomerangParentController>(o);
}

int32_t BulletBoomerangParentController::MaxTargetCount() const {
    const Master::PlayerSkillEffect* effect = PlayerSkillEffect();
    return effect ? effect->Param1 : 0;
}

void BulletBoomerangParentController::InitResource() {
    BulletParentBaseController::InitResource();
    ResourceID = BulletKindSupport::SkillResourceID(*this);
}

void BulletBoomerangParentController::InitAppear() {
    BulletParentBaseController::InitAppear();
    created_ = false;
    targetCount_ = 0;
    TimeUtility::SetTimer(
        appearDuration,
        [this] {
            targetEnemies_.clear();
            appearResource = LaserVisuals::Take(*this, 0, std::nullopt);
        },
        nullptr,
        [this] {
            // The appear visual lasts just for the delay; Release gives it back too, for a thrower
            // released before the delay ends.
            LaserVisuals::GiveBack(*this, appearResource);
            const BulletLockOn::TargetPick pick = BulletLockOn::PickTargets(*this, MaxTargetCount(), nullptr);
            // The count is kept apart from the list because it can be larger: slots beyond the
            // enemies picked are aimed at the bumper wall, or at (0, 0, 15) if there is none.
            targetCount_ = pick.count;
            targetEnemies_.assign(pick.enemies.begin(), pick.enemies.end());
            thread_local Battle::TargetWalls walls;
            Battle::TargetWalls::OfScene(walls);
            const Vector3 wall = walls.bumperWall ? *walls.bumperWall : Vector3(0, 0, 15);
            const BulletCreateParam& param = ChildParam();
            for (int32_t i = 0; i < targetCount_; ++i) {
                const size_t at = static_cast<size_t>(i);
                const Vector3 aim = at < pick.enemies.size() ? pick.enemies[at]->position() : wall;
                const Vector3 d = (aim - position()).normalized();
                // Yaw is measured from +z towards +x: a direction of (0, 0, 1) gives 0 degrees and
                // (1, 0, 0) gives 90.
                const float yaw = std::atan2(d.x, d.z) / kDegrees;
                CreateChild(kBoomerangIndex, position(), Vector3(0, yaw, 0), param);
            }
            created_ = true;
        },
        [this](const TimeUtility::Routine& routine) { AddTimer(routine); }, true);
}

void BulletBoomerangParentController::UpdateAppear(float deltaTime) {
    BulletParentBaseController::UpdateAppear(deltaTime);
    // Before the pick both counts can be 0 and would match at once, so created_ holds the attack
    // back until the volley has been made.
    if (created_ && ChildCount() == targetCount_) Attack();
}

void BulletBoomerangParentController::InitAttack() {
    BulletParentBaseController::InitAttack();
    const Master::PlayerSkillEffect* effect = PlayerSkillEffect();
    // Param2 is in milliseconds: 150 releases the boomerangs 0.15 seconds apart.
    const float interval = effect ? static_cast<float>(effect->Param2) * 0.001f : 0.0f;
    ReleaseChildren(interval, targetCount_, [this](BulletBaseController& child, int32_t n) {
        auto* boomerang = dynamic_cast<BulletBoomerangChildController*>(&child);
        if (!boomerang) return;
        const size_t at = static_cast<size_t>(n);
        // Runs as each child is released, so the reference is resolved at that moment. The child's
        // number is its index in the picked list; a null target makes the child leave as soon as
        // it attacks. The target has to be set before the ready flag, which starts that attack.
        boomerang->TargetEnemy = at < targetEnemies_.size() ? targetEnemies_[at].get() : nullptr;
        boomerang->IsReady = true;
    });
    muzzleResource = LaserVisuals::Take(*this, 1, std::nullopt);
}

void BulletBoomerangParentController::UpdateAttack(float deltaTime) {
    BulletParentBaseController::UpdateAttack(deltaTime);
    // A volley of no targets also ends here, on the first attack update.
    if (ChildCount() == 0) DisAppear();
}

void BulletBoomerangParentController::Release() {
    BulletParentBaseController::Release();
    LaserVisuals::GiveBack(*this, appearResource);
    LaserVisuals::GiveBack(*this, muzzleResource);
}

}  // namespace Ovani
