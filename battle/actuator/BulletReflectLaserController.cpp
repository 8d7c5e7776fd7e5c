#include "battle/actuator/BulletReflectLaserController.h"

#include <algorithm>

#include "data/master/SkillRecords.h"

namespace Ovani {

namespace {
constexpr SoundID kReflectSound = static_cast<SoundID>(40004);  // se_laser_reflect
// Every bounce is a beam of the reflecting laser, whichever skill fired the first.
constexpr int32_t kReflectLaserSkill = 16;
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
    CreateLaserAt(kReflectLaserSkill, reflectPosition, reflectAngles, ChildParam());
    PlayOneShotPanWithPosition(kReflectSound, reflectPosition, 1.0f);
}

}  // namespace Ovani
