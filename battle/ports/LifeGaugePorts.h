#pragma once
// The battle screen's life gauges as the characters on the field see them: a gauge item that
// follows a character and shows its life, and the boss (target) gauge that dealt damage feeds.
// Provided by the battle screen; a world without one shows no gauges.
#include <cstdint>

#include "engine/math/Vector.h"

namespace Ovani {
enum class EnemyHpGaugeSize : int32_t;
}

namespace Ovani::Battle::Ports {

class ILifeGaugeItem {
public:
    virtual ~ILifeGaugeItem() = default;
    virtual void SetPosition(const Engine::Vector3& worldPosition) = 0;
    virtual void SetLife(int32_t life) = 0;
    virtual void SetVisible(bool visible) = 0;
    // The mark that the character's attack goes on after its death.
    virtual void SetVisibleDeathIcon(bool /*visible*/) {}
    // A rate marker at `rate` percent of the gauge: its number on this gauge, which
    // SetGaugeMarkerVisible takes (-1: the gauge draws no markers). A number the gauge did not
    // hand out is ignored.
    virtual int32_t CreateGaugeMarker(int32_t /*rate*/) { return -1; }
    virtual void SetGaugeMarkerVisible(int32_t /*marker*/, bool /*visible*/, bool /*isAnimation*/) {}
};

class ILifeGauges {
public:
    virtual ~ILifeGauges() = default;
    // A gauge item at the world position, or null (none is handed out for a maximum life of 0).
    virtual ILifeGaugeItem* AddLifeGauge(const Engine::Vector3& worldPosition, int32_t life, int32_t maxLife,
                                         EnemyHpGaugeSize size) = 0;
    // Takes back an item that AddLifeGauge handed out.
    virtual void RemoveLifeGauge(ILifeGaugeItem* item) = 0;
    // Dealt damage taken off the boss gauge.
    virtual void AddDamageLifeTargetLifeGauge(int32_t damage) = 0;
    // Healed life given back to the boss gauge.
    virtual void AddHealLifeTargetLifeGauge(int32_t /*heal*/) {}
};

}  // namespace Ovani::Battle::Ports
