/*
 * Runs the circle laser as two timers in a row, then hands over to one child bullet per mark.
 * InitAppear stretches the beam down to the circle and calls Attack, which here starts the sweep
 * rather than the attack itself. The sweep stores each point it reaches in marks_ and its visual
 * in landingResourceList. Its end calls the base Attack, and InitAttack then creates a child at
 * each stored point before the parent leaves. A child shows its explosion at once and stays for
 * its own duration.
 */
#include "battle/actuator/BulletCircleLaserController.h"

#include <cmath>

#include "battle/actuator/BulletKindSupport.h"
#include "battle/actuator/BulletManager.h"
#include "battle/actuator/BulletResourceBaseController.h"
#include "battle/field/BattleSound.h"
#include "battle/field/TimeUtility.h"
#include "battle/player/EffectItemController.h"
#include "data/master/SkillRecords.h"
#include "engine/core/Coverage.h"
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
constexpr SoundID kLoopSound = static_cast<SoundID>(40010);  // se_circle_laser_loop
constexpr SoundID kBombSound = static_cast<SoundID>(40011);  // se_circle_laser_bomb
constexpr int32_t kBurstIndex = 1;
// Radians in one degree: multiply by it to get radians, divide by it to get degrees.
constexpr float kDegrees = 3.14159265358979f / 180.0f;

}  // namespace

// --- the sweep ---------------------------------------------------------------------------------

Engine::SceneObject* BulletCircleLaserParentController::BuildTemplate(Engine::Scene& scene) {
    // The sweep hits nothing: its bursts do.
    Engine::SceneObject* o = BulletKindSupport::TemplateObject(scene, "BulletCircleLaserParent");
    return LaserVisuals::WithKind<BulletCircleLaserParentController>(o);
}

// Param1 is in thousandths, so 1500 is a radius of 1.5. Without a record the radius is 0 and the
// marks fall on the parent's own point.
float BulletCircleLaserParentController::CircleRadius() const {
    const Master::PlayerSkillEffect* effect = PlayerSkillEffect();
    return effect ? static_cast<float>(effect->Param1) * 0.001f : 0.0f;
}

// The 0 given without a record still leads to one mark, through Interval.
int32_t BulletCircleLaserParentController::LandingCount() const {
    const Master::PlayerSkillEffect* effect = PlayerSkillEffect();
    return effect ? effect->Param2 : 0;
}

// Eight landings give 45, so the marks fall at 0, 45 and so on to 315, and the next threshold,
// 360, ends the placing. The 361 for a count below one passes that limit right after the mark at
// 0.
float BulletCircleLaserParentController::Interval(int32_t landingCount) {
    // Past a full turn no second mark is ever reached.
    return landingCount >= 1 ? 360.0f / static_cast<float>(landingCount) : 361.0f;
}

// Yaw 0 gives (0, 0, r) and yaw 90 gives (r, 0, 0). The point is local to the parent and level
// with it, so InitAttack has to transform it before use.
Vector3 BulletCircleLaserParentController::MarkPosition(float r, float a) {
    return Vector3(r * std::sin(a * kDegrees), 0.0f, r * std::cos(a * kDegrees));
}

void BulletCircleLaserParentController::InitResource() {
    BulletBaseController::InitResource();
    // Set after the base call so that this value stands. The sweep takes its visuals from this
    // resource by index: 0 the muzzle, 1 the beam, 2 a mark.
    ResourceID = BulletKindSupport::SkillResourceID(*this);
}

void BulletCircleLaserParentController::InitAppear() {
    BulletBaseController::InitAppear();
    // Cleared on each appearance, since Attack does nothing while sweeping_ is set and old marks
    // would burst again.
    sweeping_ = false;
    marks_.clear();
    beamLength_ = 0.0f;
    const float r = CircleRadius();
    // The slanted distance from the muzzle to the circle: height 2 and radius 1.5 give 2.5.
    const float reach = std::sqrt(muzzleHeight * muzzleHeight + r * r);
    TimeUtility::SetTimer(
        appearDuration,
        [this, r] {
            // The downward tilt in degrees: height 2 over radius 1.5 gives about 53, and radius 0
            // gives 90, straight down. The sweep reuses it as its pitch.
            muzzleAngleX = std::atan2(muzzleHeight, r) / kDegrees;
            BulletBaseController::ResourcePlacement muzzle;
            muzzle.localPosition = Vector3(0, muzzleHeight, 0);
            muzzle.localRotation = Engine::Quaternion::Euler(muzzleAngleX, 0, 0);
            muzzleResource = InstantiateResource(ResourceID, 0, false, rootTransform.get(), muzzle);
            BulletBaseController::ResourcePlacement beam;
            // Starts at zero scale so that the beam does not show at full size before the first
            // step sets its length.
            beam.localScale = Vector3();
            // The beam hangs under the muzzle, so turning the muzzle alone carries the beam round.
            bodyResource = InstantiateResource(ResourceID, 1, false, LaserVisuals::TransformOf(muzzleResource), beam);
            laserLoopSE_ = Battle::PlaySELoop(kLoopSound);
        },
        [this, reach](float t) {
            // Only z grows: with a reach of 2.5 the beam is 1.25 long at t = 0.5. The length is
            // kept even when there is no beam visual to scale.
            beamLength_ = reach * t;
            if (Engine::Transform* beam = LaserVisuals::TransformOf(bodyResource)) beam->set_localScale(Vector3(1, 1, beamLength_));
        },
        [this, reach] {
            beamLength_ = reach;
            Attack();
        },
        [this](const TimeUtility::Routine& routine) { AddTimer(routine); }, true);
}

void BulletCircleLaserParentController::Attack() {
    // A second call would start another timer on the same marks_ and threshold. The flag stays set
    // after the sweep, until Release or the next InitAppear.
    if (sweeping_) return;
    sweeping_ = true;
    const float r = CircleRadius();
    TimeUtility::SetTimer(
        landingDuration,
        [this] {
            // A threshold of 0 puts the first mark at yaw 0, on the sweep's first step.
            angleThreshold = 0.0f;
            landingInterval = Interval(LandingCount());
        },
        [this, r](float t) {
            // At t = 1 the yaw wraps to 0, which is below the threshold once the first mark is
            // down.
            const float yaw = std::fmod(360.0f * t, 360.0f);
            if (Engine::Transform* muzzle = LaserVisuals::TransformOf(muzzleResource)) {
                muzzle->set_rotation(Engine::Quaternion::Euler(muzzleAngleX, 360.0f * t, 0));
            }
            // One mark a frame at most: a mark the sweep passed in a frame that placed one comes
            // on the next, at its own yaw.
            if (yaw < angleThreshold || angleThreshold >= 360.0f) return;
            // Placed at the threshold, not at the current yaw, so the spacing does not depend on
            // the frame rate. With eight marks, a frame at yaw 47 places the mark at 45 and moves
            // the threshold to 90.
            const Vector3 at = MarkPosition(r, angleThreshold);
            angleThreshold += landingInterval;
            marks_.push_back(at);
            BulletBaseController::ResourcePlacement mark;
            mark.localPosition = at;
            LaserVisuals::Visual visual = InstantiateResource(ResourceID, 2, false, rootTransform.get(), mark);
            // A mark glows on until its burst: a pooled visual may come back from a burst that
            // turned its looping off.
            SetMarkLoop(visual, true);
            landingResourceList.push_back(visual);
        },
        [this] {
            if (Engine::Transform* muzzle = LaserVisuals::TransformOf(muzzleResource)) {
                muzzle->set_rotation(Engine::Quaternion::Euler(muzzleAngleX, 360.0f, 0));
            }
            // Named with its class on purpose: the override would return at once because sweeping_
            // is set.
            BulletBaseController::Attack();
        },
        [this](const TimeUtility::Routine& routine) { AddTimer(routine); }, true);
}

void BulletCircleLaserParentController::InitAttack() {
    BulletBaseController::InitAttack();
    BulletManager* manager = BulletManager::Of(sceneObject()->world());
    const BulletCreateParam param = BulletParameter ? *BulletParameter : BulletCreateParam{};
    const Vector3 angles = transform()->eulerAngles();
    // A mark and its visual are placed together, so the two lists run alike; the visual may be
    // missing (none could be had), the burst still comes.
    for (size_t i = 0; i < marks_.size(); ++i) {
        // The mark plays out its glow as its burst takes over.
        if (i < landingResourceList.size()) SetMarkLoop(landingResourceList[i], false);
        // Without a manager the marks still stop looping and the parent still leaves, but no burst
        // is made.
        if (manager) {
            manager->CreateBullet(static_cast<PlayerSkillID>(ShooterSubID), kBurstIndex, transform()->TransformPoint(marks_[i]),
                                  angles, &param);
        }
    }
    // The loop ends before the bomb sound starts; Release may call this again without effect.
    StopLoop();
    PlayOneShotPan(kBombSound, 1.0f);
    ShakeCamera();
    DisAppear();
}

// Needs both a resource and an effect item on it; with either missing it changes nothing and notes
// nothing.
void BulletCircleLaserParentController::SetMarkLoop(const LaserVisuals::Visual& mark, bool isLoop) {
    BulletResourceBaseController* resource = mark.get();
    Battle::EffectItemController* effect = resource ? resource->EffectItemController() : nullptr;
    if (!effect) return;
    effect->SetLoop(isLoop);
    sceneObject()->world().Get<Engine::Coverage>().Note(Engine::Coverage::Family::Piece,
                                                        isLoop ? "CircleLaserMarkLoops" : "CircleLaserMarkLoopEnds");
}

// A handle of 0 means no loop is playing. Clearing it after the stop keeps a later call from
// stopping the same handle twice.
void BulletCircleLaserParentController::StopLoop() {
    if (laserLoopSE_ == 0) return;
    Battle::StopSELoop(laserLoopSE_);
    laserLoopSE_ = 0;
}

// Also covers removal in the middle of the reach or the sweep, when the loop still plays and only
// some marks exist. marks_ is left as it is until the next InitAppear.
void BulletCircleLaserParentController::Release() {
    BulletBaseController::Release();
    StopLoop();
    LaserVisuals::GiveBack(*this, muzzleResource);
    LaserVisuals::GiveBack(*this, bodyResource);
    for (LaserVisuals::Visual& mark : landingResourceList) LaserVisuals::GiveBack(*this, mark);
    landingResourceList.clear();
    sweeping_ = false;
}

// --- a burst -----------------------------------------------------------------------------------

Engine::SceneObject* BulletCircleLaserChildController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = BulletKindSupport::TemplateObject(scene, "BulletCircleLaserChild", true, 0.5f);
    return LaserVisuals::WithKind<BulletCircleLaserChildController>(o);
}

void BulletCircleLaserChildController::InitResource() {
    BulletBaseController::InitResource();
    ResourceID = BulletKindSupport::SkillResourceID(*this);
}

void BulletCircleLaserChildController::InitAppear() {
    BulletBaseController::InitAppear();
    leaving_ = false;
    const Master::PlayerSkillEffect* effect = PlayerSkillEffect();
    // SizeX is in thousandths: 2500 scales the burst to 2.5 on all three axes, and a missing
    // record scales it to 0.
    const float s = effect ? static_cast<float>(effect->SizeX) * 0.001f : 0.0f;
    transform()->set_localScale(Vector3(s, s, s));
    Attack();
}

void BulletCircleLaserChildController::InitAttack() {
    BulletBaseController::InitAttack();
    explosionResource = LaserVisuals::Take(*this, 0, std::nullopt);
    // Leaving starts together with the attack, and the delay in DisAppear is what keeps the burst
    // on the field.
    DisAppear();
}

void BulletCircleLaserChildController::DisAppear() {
    // The callback calls the base version directly, as calling the override would only come back
    // to this wait. InitAppear must have cleared leaving_ first.
    BulletKindSupport::LeaveAfter(*this, disappearDuration, leaving_, [this] { BulletBaseController::DisAppear(); });
}

void BulletCircleLaserChildController::Release() {
    BulletBaseController::Release();
    LaserVisuals::GiveBack(*this, explosionResource);
}

}  // namespace Ovani
