#pragma once
// The player skills' actuators: one small class per player skill id, each turning an actuation
// record into bullets or into a change to the balls in play. They run on the turn player's client
// only (the skill manager checks the turn); the bullets reach the room through their creation
// events, everything else stays on this client, which simulates the balls. They hold no state.
//
// Most kinds are the card-attack bullet: one bullet of the skill's first kind at the record's
// position, as strong as the card's attack scaled by the effect's power. The rest differ in
// count, placement, the record they give, or create no bullet at all.
#include <cstdint>

#include "assets/objectpool/PoolTables.h"
#include "battle/actuator/ActuateSkillBase.h"
#include "battle/actuator/SkillIds.h"
#include "engine/math/Vector.h"
#include "net/room/events/EventRecords.h"

namespace Ovani {

class PlayerSkillField;

// The base of the player actuators: runs the skill against the battle it is given, the world's
// own when the skill manager dispatches it.
class ActuatePlayerSkill : public ActuateSkillBase {
public:
    void Exec(Engine::World& world, const ActuateSkillParam& content) final;
    virtual void Actuate(const ActuateSkillParam& param, PlayerSkillField& field) const = 0;
};

// The common form: one bullet of the skill's first kind at the record's position, turned by
// (0, Yaw, 0).
template <int32_t Skill, int32_t Yaw = 0>
class ActuateSkillCardAttackBullet final : public ActuatePlayerSkill {
public:
    void Actuate(const ActuateSkillParam& param, PlayerSkillField& field) const override;
};

using ActuateSkillCrossLaser = ActuateSkillCardAttackBullet<PlayerSkillIDs::CrossLaser>;
using ActuateSkillXShapeLaser = ActuateSkillCardAttackBullet<PlayerSkillIDs::XShapeLaser, -45>;
using ActuateSkillRotatingBlade = ActuateSkillCardAttackBullet<PlayerSkillIDs::RotatingBlade>;
using ActuateSkillLockOnLaser = ActuateSkillCardAttackBullet<PlayerSkillIDs::LockOnLaser>;
using ActuateSkillTargetPenetrateBullet = ActuateSkillCardAttackBullet<PlayerSkillIDs::TargetPenetrateBullet>;
using ActuateSkillFlare = ActuateSkillCardAttackBullet<PlayerSkillIDs::Flare>;
using ActuateSkillLockOnMeteo = ActuateSkillCardAttackBullet<PlayerSkillIDs::LockOnMeteo>;
using ActuateSkillCircleLaser = ActuateSkillCardAttackBullet<PlayerSkillIDs::CircleLaser>;
using ActuateSkillBobblingBall = ActuateSkillCardAttackBullet<PlayerSkillIDs::BobblingBall>;
using ActuateSkillBreath = ActuateSkillCardAttackBullet<PlayerSkillIDs::Breath>;
using ActuateSkillTargetPlasma = ActuateSkillCardAttackBullet<PlayerSkillIDs::TargetPlasma>;
using ActuateSkillBoomerang = ActuateSkillCardAttackBullet<PlayerSkillIDs::Boomerang>;
using ActuateSkillLayStormLaser = ActuateSkillCardAttackBullet<PlayerSkillIDs::LayStormLaser>;
using ActuateSkillExpandingShockWave = ActuateSkillCardAttackBullet<PlayerSkillIDs::ExpandingShockWave>;
using ActuateSkillLightningStrike = ActuateSkillCardAttackBullet<PlayerSkillIDs::LightningStrike>;
using ActuateSkillLockOnTridentLaser = ActuateSkillCardAttackBullet<PlayerSkillIDs::LockOnTridentLaser>;

// As the common form, turned as the ball that took the panel was.
class ActuateSkillReflectLaser final : public ActuatePlayerSkill {
public:
    void Actuate(const ActuateSkillParam& param, PlayerSkillField& field) const override;
};

// Four reflecting lasers on the diagonals.
class ActuateSkillCrossReflectLaser final : public ActuatePlayerSkill {
public:
    void Actuate(const ActuateSkillParam& param, PlayerSkillField& field) const override;
};

// Twin lasers along z (vertical) or across (horizontal, turned by 90 degrees).
template <int32_t Skill, int32_t Yaw>
class ActuateSkillTwinLaser final : public ActuatePlayerSkill {
public:
    void Actuate(const ActuateSkillParam& param, PlayerSkillField& field) const override;
};
using ActuateSkillTwinVerticalLaser = ActuateSkillTwinLaser<PlayerSkillIDs::TwinVerticalLaser, 0>;
using ActuateSkillTwinHorizonLaser = ActuateSkillTwinLaser<PlayerSkillIDs::TwinHorizonLaser, 90>;

// A ring of piercing bullets as strong as the effect's power, with its sound.
class ActuateSkillBulletPenetrator final : public ActuatePlayerSkill {
public:
    void Actuate(const ActuateSkillParam& param, PlayerSkillField& field) const override;
};

// A ring of card-attack bullets turned by half a step.
class ActuateSkillPenetrateSpreadBullet final : public ActuatePlayerSkill {
public:
    void Actuate(const ActuateSkillParam& param, PlayerSkillField& field) const override;
};

// A bomb, with its explosion shown on this client.
class ActuateSkillBulletExplosion final : public ActuatePlayerSkill {
public:
    void Actuate(const ActuateSkillParam& param, PlayerSkillField& field) const override;
};

// One line beam carrying the record's own flags.
class ActuateSkillOnewayLaser final : public ActuatePlayerSkill {
public:
    void Actuate(const ActuateSkillParam& param, PlayerSkillField& field) const override;
};

// A satellite following the record's object, the current ball or every ball.
class ActuateSkillSatelliteBullet final : public ActuatePlayerSkill {
public:
    void Actuate(const ActuateSkillParam& param, PlayerSkillField& field) const override;
};

// A thunder bolt on every enemy that can be hit, one after another.
class ActuateSkillThunder final : public ActuatePlayerSkill {
public:
    void Actuate(const ActuateSkillParam& param, PlayerSkillField& field) const override;
};

// The effect's power added to the life, barrier or safety barrier of every ball in play.
enum class BallStat { Life, Barrier, SafetyBarrier };
template <BallStat Stat>
class ActuateSkillBallStat final : public ActuatePlayerSkill {
public:
    void Actuate(const ActuateSkillParam& param, PlayerSkillField& field) const override;
};
using ActuateSkillBallLifeHeal = ActuateSkillBallStat<BallStat::Life>;
using ActuateSkillBallBarrier = ActuateSkillBallStat<BallStat::Barrier>;
using ActuateSkillSafetyBarrier = ActuateSkillBallStat<BallStat::SafetyBarrier>;

// For five seconds the current ball pierces and hits a fifth harder.
class ActuateSkillTransfixBuff final : public ActuatePlayerSkill {
public:
    void Actuate(const ActuateSkillParam& param, PlayerSkillField& field) const override;
};

// The large ball is the special ball's own doing: its panel acts through the ball skills.
class ActuateSkillLargeBall final : public ActuatePlayerSkill {
public:
    void Actuate(const ActuateSkillParam&, PlayerSkillField&) const override {}
};

}  // namespace Ovani
