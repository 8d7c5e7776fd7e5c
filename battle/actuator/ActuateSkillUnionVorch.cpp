#include "battle/actuator/ActuateSkillUnionVorch.h"

#include "battle/actuator/PlayerSkillField.h"
#include "battle/actuator/SkillIds.h"

namespace Ovani {

void ActuateSkillUnionVorch::Actuate(const ActuateSkillParam& param, PlayerSkillField& field) const {
    // Skill table id 1 marks the record as the skill's, so that the bullet's set-up takes the
    // director's strike; everything else stays empty.
    BulletCreateParam record;
    record.SkillTableID = 1;
    field.CreateBullet(PlayerSkillID(PlayerSkillIDs::UnionVorch), 0, param.position, param.rotation, record);
}

}  // namespace Ovani
