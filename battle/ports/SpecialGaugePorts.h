#pragma once
// The shared special-move gauge as the enemies that drain it see it: its charge, its maximum and
// the removal (which brings the cards' gauges and the display up to date). The director provides
// it over its gauge.
#include <cstdint>

namespace Ovani::BattlePorts {

class ISpecialMoveGauge {
public:
    virtual ~ISpecialMoveGauge() = default;
    virtual int32_t ChargeNumber() const = 0;
    virtual int32_t ChargeMaxNumber() const = 0;
    virtual void Del(int32_t num) = 0;
};

}  // namespace Ovani::BattlePorts
