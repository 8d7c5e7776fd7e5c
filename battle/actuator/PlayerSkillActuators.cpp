/*
 * Maps player skill ids to the factories of their actuators, so that code holding an id can get
 * the right actuator without naming its class. Each line stores MakeActuator instantiated for one
 * class rather than calling it, so filling the table builds no actuator. The table is shared and
 * read-only: every caller gets a reference to the same vector. Both actuator headers are needed
 * here because the lines name the concrete classes, while users of the table need only its own
 * header.
 */
#include "battle/actuator/PlayerSkillActuators.h"

#include "battle/actuator/ActuatePlayerSkills.h"
#include "battle/actuator/ActuateSkillUnionVorch.h"
#include "battle/actuator/SkillIds.h"

namespace Ovani {

// One line per actuator, {id, MakeActuator<Class>}; a new kind adds its line at the end. The skill
// manager registers them in this order, the first line of an id winning.
const std::vector<ActuatorLine>& PlayerSkillActuatorTable() {
    // A function-local static is built on the first call, exactly once even when threads race for
    // it, so code that runs during another file's static initialisation still finds it filled.
    // Because the first line of an id wins, a second line for an id already listed would change
    // nothing; to swap an actuator, edit its existing line.
    static const std::vector<ActuatorLine> table = {
        {PlayerSkillIDs::Thunder, MakeActuator<ActuateSkillThunder>},
        {PlayerSkillIDs::LargeBall, MakeActuator<ActuateSkillLargeBall>},
        {PlayerSkillIDs::CrossLaser, MakeActuator<ActuateSkillCrossLaser>},
        {PlayerSkillIDs::XShapeLaser, MakeActuator<ActuateSkillXShapeLaser>},
        {PlayerSkillIDs::BulletPenetrator, MakeActuator<ActuateSkillBulletPenetrator>},
        {PlayerSkillIDs::BulletBomb, MakeActuator<ActuateSkillBulletExplosion>},
        {PlayerSkillIDs::OnewayLaser, MakeActuator<ActuateSkillOnewayLaser>},
        {PlayerSkillIDs::PenetrateSpreadBullet, MakeActuator<ActuateSkillPenetrateSpreadBullet>},
        {PlayerSkillIDs::BallLifeHeal, MakeActuator<ActuateSkillBallLifeHeal>},
        {PlayerSkillIDs::BallBarrier, MakeActuator<ActuateSkillBallBarrier>},
        {PlayerSkillIDs::SafetyBarrier, MakeActuator<ActuateSkillSafetyBarrier>},
        {PlayerSkillIDs::ReflectLaser, MakeActuator<ActuateSkillReflectLaser>},
        {PlayerSkillIDs::TransfixBuff, MakeActuator<ActuateSkillTransfixBuff>},
        {PlayerSkillIDs::SatelliteBullet, MakeActuator<ActuateSkillSatelliteBullet>},
        {PlayerSkillIDs::RotatingBlade, MakeActuator<ActuateSkillRotatingBlade>},
        {PlayerSkillIDs::LockOnLaser, MakeActuator<ActuateSkillLockOnLaser>},
        {PlayerSkillIDs::TargetPenetrateBullet, MakeActuator<ActuateSkillTargetPenetrateBullet>},
        {PlayerSkillIDs::Flare, MakeActuator<ActuateSkillFlare>},
        {PlayerSkillIDs::LockOnMeteo, MakeActuator<ActuateSkillLockOnMeteo>},
        {PlayerSkillIDs::CircleLaser, MakeActuator<ActuateSkillCircleLaser>},
        {PlayerSkillIDs::BobblingBall, MakeActuator<ActuateSkillBobblingBall>},
        {PlayerSkillIDs::Breath, MakeActuator<ActuateSkillBreath>},
        {PlayerSkillIDs::TargetPlasma, MakeActuator<ActuateSkillTargetPlasma>},
        {PlayerSkillIDs::Boomerang, MakeActuator<ActuateSkillBoomerang>},
        {PlayerSkillIDs::LayStormLaser, MakeActuator<ActuateSkillLayStormLaser>},
        {PlayerSkillIDs::ExpandingShockWave, MakeActuator<ActuateSkillExpandingShockWave>},
        {PlayerSkillIDs::LightningStrike, MakeActuator<ActuateSkillLightningStrike>},
        {PlayerSkillIDs::TwinVerticalLaser, MakeActuator<ActuateSkillTwinVerticalLaser>},
        {PlayerSkillIDs::TwinHorizonLaser, MakeActuator<ActuateSkillTwinHorizonLaser>},
        {PlayerSkillIDs::CrossReflectLaser, MakeActuator<ActuateSkillCrossReflectLaser>},
        {PlayerSkillIDs::LockOnTridentLaser, MakeActuator<ActuateSkillLockOnTridentLaser>},
        {PlayerSkillIDs::UnionVorch, MakeActuator<ActuateSkillUnionVorch>},
    };
    // The vector lives until the program's statics are destroyed, so callers may keep the
    // reference or pointers to its lines.
    return table;
}

}  // namespace Ovani
