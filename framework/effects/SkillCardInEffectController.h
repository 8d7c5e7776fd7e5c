#pragma once
// Tilts the particle element of the skill-card entrance effect; called from the effect's own
// animation bindings.
#include "engine/scene/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Transform.h"

namespace Ovani {

class SkillCardInEffectController : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> particle;

    void SetParticleAngleZ(float angleZ) {
        if (Engine::Transform* t = particle.get()) t->set_localRotation(Engine::Quaternion::Euler(0.0f, 0.0f, angleZ));
    }
    OVANI_REFS(SkillCardInEffectController, particle)
};

}  // namespace Ovani
