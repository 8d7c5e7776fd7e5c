#pragma once
// What the union vorch asks of the layers around it: the director's union gauge, charged by a
// union soul whoever takes it, and how long the battle's effects play, which the union vorch's
// trigger times its rising ball by.
#include <cstdint>

namespace Ovani {
enum class EffectID : int32_t;
}

namespace Ovani::BattlePorts {

class IUnionVorchGauge {
public:
    virtual ~IUnionVorchGauge() = default;
    // Charges the gauge by the director's step (the full-up sound when it goes past the
    // capacity); the turn player's client sends the gauge to the room.
    virtual void AddUnionVorchParameter() = 0;
};

class IEffectDurations {
public:
    virtual ~IEffectDurations() = default;
    // Seconds of game time the effect plays from its start (0: not known).
    virtual float GetDuration(EffectID effectID) const = 0;
};

}  // namespace Ovani::BattlePorts
