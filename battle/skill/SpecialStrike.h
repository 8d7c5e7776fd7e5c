#pragma once
// The strike of the special balls that replace a hit's normal damage with their own: which
// enemies such a strike may take, and the damage of a given power that it sends to the room.
#include <cstdint>

#include "assets/objectpool/PoolTables.h"
#include "battle/field/FieldIds.h"

namespace Ovani {

class BallBaseController;
class ObjectBaseController;

namespace SpecialStrike {

// An enemy that can be attacked now (target level 10 or more), is not invincible and is not a
// bumper; anything else takes the hit's normal damage.
bool IsStrikable(const ObjectBaseController* enemy);
// The pools can make the bullet a strike leaves: a strike that could not leave it would hold its
// guard with no bullet to end it, so without one the hit does its normal damage.
bool CanLeaveBullet(PlayerSkillID skill);
// The enemy takes `power` through its damage change, spread like every hit but without the combo
// rate, with the ball's attribute and velocity, bullet counting on, death change off.
void DamageWithPower(BallBaseController& ball, ObjectBaseController& enemy, int32_t power, bool isCritical,
                     int32_t damageEffectType);

}  // namespace SpecialStrike

}  // namespace Ovani
