/*
 * Runs a laser's muzzle through timers and leaves its end to its beams. The appear timer first
 * creates the beams as children and takes the muzzle visual, then grows that visual and enters the
 * attack. The attack's own timers hold the visual for the skill's time and shrink it away.
 * Separately, each attack update looks for a remaining beam and ends the muzzle when there is
 * none, so the beams have to be created before the attack begins.
 */
#include "battle/actuator/BulletLaserParentBaseController.h"

#include "battle/actuator/BulletKindSupport.h"
#include "battle/actuator/BulletLaserChildBaseController.h"
#include "battle/actuator/BulletManager.h"
#include "battle/actuator/LaserVisuals.h"
#include "battle/field/TimeUtility.h"
#include "data/master/SkillRecords.h"
#include "engine/core/World.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani {

using Engine::Vector3;

namespace {
constexpr SoundID kLaserSound = static_cast<SoundID>(40003);  // se_laser
// The bullet a laser skill lists after its parent: the beam.
constexpr int32_t kBeamIndex = 1;
// The muzzle grows, shines and shrinks in the battle's own steps, as its beams do: how long it
// stands is then the same whatever time the room's barriers held the battle.
constexpr TimeUtility::Clock kMuzzleClock = TimeUtility::Clock::BattleSteps;
}  // namespace

Engine::SceneObject* BulletLaserParentBaseController::BuildTemplate(Engine::Scene& scene, const char* name) {
    // The muzzle hits nothing: its beams do.
    return BulletKindSupport::TemplateObject(scene, name);
}

BulletParentBaseController::Children<BulletLaserChildBaseController>
BulletLaserParentBaseController::LaserList() const {
    return ChildList<BulletLaserChildBaseController>();
}

void BulletLaserParentBaseController::CreateLaserAt(int32_t playerSkillID, const Vector3& at, const Vector3& angles,
                                                    const BulletCreateParam& param) {
    CreateChild(playerSkillID, kBeamIndex, at, angles, param);
}

// The beam starts at the muzzle's own position with pitch and roll at zero, so it lies level
// whatever tilt the muzzle has.
void BulletLaserParentBaseController::CreateLaser(int32_t playerSkillID, float yaw, const BulletCreateParam& param) {
    CreateLaserAt(playerSkillID, position(), Vector3(0, yaw, 0), param);
}

void BulletLaserParentBaseController::InitResource() {
    BulletParentBaseController::InitResource();
    const Master::PlayerSkillEffect* effect = PlayerSkillEffect();
    ResourceID = effect ? static_cast<uint32_t>(effect->ResourceId) : 0u;
}

void BulletLaserParentBaseController::InitAppear() {
    BulletParentBaseController::InitAppear();
    // Beams are created in the start callback, ahead of the growth, so they exist by the time the
    // end callback calls Attack(). Were they created later, the first UpdateAttack would find no
    // child and end the muzzle. With a laserCount of 0 that is what happens.
    TimeUtility::SetTimer(
        appearDuration,
        [this] {
            const BulletCreateParam& param = ChildParam();
            const Master::PlayerSkillEffect* effect = PlayerSkillEffect();
            // SizeX is in thousandths: 1500 gives a scale of 1.5. Without an effect record the
            // scale is 0.
            const float size = effect ? static_cast<float>(effect->SizeX) * 0.001f : 0.0f;
            transform()->set_localScale(Vector3(1, 1, 1) * size);
            const float yaw = transform()->eulerAngles().y;
            for (int32_t i = 0; i < laserCount; ++i) {
                CreateLaser(static_cast<int32_t>(ShooterSubID), LaserRules::FanYaw(yaw, offsetAngle, i), param);
            }
            muzzleResource = LaserVisuals::Take(*this, 0, std::nullopt);
            PlayOneShotPan(kLaserSound, 1.0f);
        },
        [this](float t) {
            if (Engine::Transform* muzzle = LaserVisuals::TransformOf(muzzleResource)) muzzle->set_localScale(Vector3(t, t, t));
        },
        [this] {
            // Sets full size outright, so the result does not depend on where the last growth step
            // landed.
            if (Engine::Transform* muzzle = LaserVisuals::TransformOf(muzzleResource)) muzzle->set_localScale(Vector3(1, 1, 1));
            Attack();
        },
        [this](const TimeUtility::Routine& routine) { AddTimer(routine); }, true, kMuzzleClock);
}

void BulletLaserParentBaseController::InitAttack() {
    BulletParentBaseController::InitAttack();
    const Master::PlayerSkillEffect* effect = PlayerSkillEffect();
    const float shine = effect ? static_cast<float>(effect->Time) * 0.001f : 0.0f;
    // Captured by value in the callback below, because the shrink timer is set up after InitAttack
    // has returned and a reference to this local would dangle.
    const auto keep = [this](const TimeUtility::Routine& routine) { AddTimer(routine); };
    TimeUtility::SetTimer(
        shine, nullptr, nullptr,
        [this, keep] {
            // Started from the end of the shine, so the two run one after the other: with a Time
            // of 2000 the shrink begins after 2 seconds and lasts disappearDuration.
            TimeUtility::SetTimer(
                disappearDuration, nullptr,
                [this](float t) {
                    if (Engine::Transform* muzzle = LaserVisuals::TransformOf(muzzleResource)) {
                        muzzle->set_localScale(Vector3(1, 1, 1) * (1.0f - t));
                    }
                },
                [this] { LaserVisuals::GiveBack(*this, muzzleResource); }, keep, true, kMuzzleClock);
        },
        keep, true, kMuzzleClock);
}

void BulletLaserParentBaseController::UpdateAttack(float deltaTime) {
    BulletParentBaseController::UpdateAttack(deltaTime);
    if (!HasChild<BulletLaserChildBaseController>()) DisAppear();
}

void BulletLaserParentBaseController::Release() {
    BulletParentBaseController::Release();
    // Covers a muzzle released before its shrink has finished, which still holds its visual.
    LaserVisuals::GiveBack(*this, muzzleResource);
}

}  // namespace Ovani
