#pragma once
// The flash where the union vorch's attack ball leaves the character, in the strike's colour.
#include "battle/skill/AttributeLayeredEffect.h"
#include "engine/scene/Component.h"

namespace Ovani::Battle {

class UnionVorchAttackBallImpactController : public Engine::Component {
public:
    void Begin(const Engine::Vector3& position, AttributeID attributeID);
    const AttributeLayeredEffect& effect() const { return effect_; }

private:
    AttributeLayeredEffect effect_;
};

}  // namespace Ovani::Battle
