#include "battle/actuator/BulletLockOnLaserController.h"

#include "battle/actuator/BulletLockOn.h"
#include "battle/actuator/LaserRules.h"
#include "battle/actuator/SkillIds.h"
#include "data/master/SkillRecords.h"

namespace Ovani {

// Neither lock-on parent grows a muzzle or plays the laser's sound; both still name themselves in
// their beams' record, so that each counts and ends only its own beams.
void BulletLockOnLaserParentController::InitAppear() {
    BulletBaseController::InitAppear();
    const float heading = LaserRules::LockOnHeading(position(), BulletLockOn::AimPoint(*this));
    const BulletCreateParam& param = ChildParam();
    const Master::PlayerSkillEffect* effect = PlayerSkillEffect();
    const int32_t count = effect ? effect->Param1 : 0;
    for (int32_t i = 0; i < count; ++i) CreateLaser(PlayerSkillIDs::LockOnLaser, heading, param);
    Attack();
}

void BulletLockOnTridentLaserParentController::InitAppear() {
    BulletBaseController::InitAppear();
    const float aim = LaserRules::AimHeading(position(), BulletLockOn::AimPoint(*this));
    BulletCreateParam param = ChildParam();
    const Master::PlayerSkillEffect* effect = PlayerSkillEffect();
    const int32_t extra = effect ? effect->Param1 : 0;
    const float spread = effect ? static_cast<float>(effect->Param5) : 0.0f;
    const int32_t rate = effect ? effect->Param3 : 0;
    for (int32_t i = 0; i <= extra; ++i) {
        if (i > 0) param.AttackPower = LaserRules::TridentNextPower(param.AttackPower, rate);
        CreateLaser(PlayerSkillIDs::LockOnTridentLaser, LaserRules::TridentHeading(aim, i, spread), param);
    }
    Attack();
}

}  // namespace Ovani
