/*
 * Plays the launch flash at a given position, creating its effect on first use.
 */
#include "battle/skill/UnionVorchAttackBallImpactController.h"

#include "battle/skill/TeamSkillEffectIds.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"

namespace Ovani::Battle {

void UnionVorchAttackBallImpactController::Begin(const Engine::Vector3& position, AttributeID attributeID) {
    // Later calls reuse the effect and only choose the colour again; without a manager, creation
    // is tried again next time.
    if (!effect_.created()) {
        if (auto* effects = sceneObject()->world().Find<Network::Ports::IEffectManager>()) {
            effect_.Create(*effects, TeamSkillEffects::AttackBallImpact, "TransparentFX");
        }
    }
    effect_.Choose(attributeID);
    effect_.SetPosition(position);
    effect_.ShowBase(true);
    effect_.Play();
}

}  // namespace Ovani::Battle
