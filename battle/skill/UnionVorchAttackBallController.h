#pragma once
// The union vorch's attack ball: it arcs from the character to the impact point along a quadratic
// curve over a fixed time, in the colour of the strike's attribute, and rests at the end while it
// fades.
#include <optional>

#include "battle/skill/AttributeLayeredEffect.h"
#include "engine/scene/Component.h"
#include "framework/TimeController.h"

namespace Ovani::Battle {

class UnionVorchAttackBallController : public Engine::Component {
public:
    bool IsFinish = false;

    void Begin(const Engine::Vector3& startPosition, const Engine::Vector3& endPosition, float time,
               const Engine::Vector3& centerOffset, AttributeID attributeID);
    // One frame of the flight.
    void Step(float deltaTime);
    void Update() override;

    const Engine::Vector3& centerPosition() const { return center_; }
    const AttributeLayeredEffect& effect() const { return effect_; }

private:
    void Prepare();
    AttributeLayeredEffect effect_;
    Engine::Vector3 start_, end_, center_;
    std::optional<Framework::Utility::TimeController> flight_;
    bool landed_ = false;
};

}  // namespace Ovani::Battle
