/*
 * Repacks a skill event's table id and target group and root indices into one deck-HP attack for
 * the enemy manager.
 */
#include "battle/standin/AttackDeckHpActuatorStandIn.h"

#include "battle/enemy/EnemyManager.h"
#include "battle/field/ObjectBaseController.h"

namespace Ovani::Battle {

void AttackDeckHpActuatorStandIn::Exec(Engine::World& world, const ActuateSkillParam& content) {
    EnemyAttackDeckHpParam deck;
    deck.targetGroupIndices = content.targetGroupIndices;
    deck.skillTableID = content.skillTableID;
    deck.targetRootIndices = content.targetRootIndices;
    // In a world that has no enemy manager the event passes with no effect.
    if (auto* enemies = EnemyManager::Of(world)) enemies->AttackDeckHpGroup(deck);
}

}  // namespace Ovani::Battle
