#include "battle/actuator/BulletReflectLaserController.h"

#include <algorithm>

#include "battle/actuator/SkillIds.h"
#include "data/master/SkillRecords.h"

namespace Ovani {

namespace {
constexpr SoundID kReflectSound = static_cast<SoundID>(40004);  // se_laser_reflect
}  // namespace

void BulletReflectLaserParentController::InitAppear() {
    BulletLaserParentBaseController::InitAppear();
    const Master::PlayerSkillEffect* effect = PlayerSkillEffect();
    // A count below zero would never reach zero and chain beams without end: it bounces none.
    reflectCount = effect ? std::max(effect->Param1, 0) : 0;
}

void BulletReflectLaserParentController::AddChild(ObjectBaseController* child) {
    BulletLaserParentBaseController::AddChild(child);
    auto* beam = dynamic_cast<BulletLaserChildBaseController*>(child);
    if (!beam) return;
    const Engine::Delegate<void(const Engine::Vector3&, const Engine::Vector3&)> handler(
        this, &BulletReflectLaserParentController::OnReflectLaser);
    beam->OnReflectLaser.Remove(handler);
    beam->OnReflectLaser.Add(handler);
}

void BulletReflectLaserParentController::OnReflectLaser(const Engine::Vector3& reflectPosition,
                                                        const Engine::Vector3& reflectAngles) {
    if (reflectCount == 0) return;
    --reflectCount;
    // Every bounce is a beam of the reflecting laser, whichever skill fired the first.
    CreateLaserAt(PlayerSkillIDs::ReflectLaser, reflectPosition, reflectAngles, ChildParam());
    PlayOneShotPanWithPosition(kReflectSound, reflectPosition, 1.0f);
}

}  // namespace Ovani
