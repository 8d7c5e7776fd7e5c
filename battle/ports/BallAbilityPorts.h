#pragma once
// What a ball reads of the current ball's abilities: the bonus and rate of its attack power and
// the bonus of its speed. Provided by the ability manager; without abilities the bonuses are 0
// and the rate 1.
#include <cstdint>

namespace Ovani::BattlePorts {

class IBallAbilities {
public:
    virtual ~IBallAbilities() = default;
    virtual int32_t AbilityAttackPower() const = 0;
    virtual float AbilityAttackPowerRate() const = 0;
    // The speed bonus in thousandths (the ball adds it × 0.001 to its speed power).
    virtual int32_t AbilityBallSpeedSum() const = 0;
};

}  // namespace Ovani::BattlePorts
