#pragma once
// The enemies' settings for how a ball's hit on an enemy stops and shakes the field. Provided by
// the enemy manager; a world without one uses the field's defaults.
#include <cstdint>

#include "battle/ports/TurnPresentationPorts.h"

namespace Ovani::BattlePorts {

class IEnemyHitSettings {
public:
    virtual ~IEnemyHitSettings() = default;
    // Seconds the field stops for a hit on an enemy whose life gauge has that size (the field's
    // EnemyHpGaugeSize).
    virtual float GetHitStopTime(bool isCritical, int32_t hpGaugeSize) const = 0;
    // The shake of a normal or a critical hit; a value of 0 takes the hitting ball's own.
    virtual CameraShake GetHitCameraShake(bool isCritical) const = 0;
};

}  // namespace Ovani::BattlePorts
