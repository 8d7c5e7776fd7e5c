#pragma once
// The wave's remaining turns as the enemy skills that take turns away see them. The battle
// director provides it; each client lowers its own count from the same room message.
#include <cstdint>

namespace Ovani::BattlePorts {

class IWaveRemainingTurn {
public:
    virtual ~IWaveRemainingTurn() = default;
    // Takes `dec` turns off the wave's remaining turns, never below 0; returns the turns left.
    virtual int32_t DecWaveRemainingTurn(int32_t dec) = 0;
    virtual int32_t WaveRemainingTurn() const = 0;
};

}  // namespace Ovani::BattlePorts
