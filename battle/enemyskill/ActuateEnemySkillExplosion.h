#pragma once
// The bomb enemies' two explosions, each handed to the bomb that carries it.
//
//   SelfExplosion (23)    a countdown enemy's armed skill ends and its blast stands at its place:
//                         scale Param1/1000, power attack x Param2/1000 (the turn player's client
//                         makes the blast for the room)
//   AttackExplosion (24)  the bomb bumpo's thrown bomb explodes on the players' side: the bomb
//                         ends, the turn player's client takes attack x Param2/1000 off the deck
//                         HP, and every client shows the hit on the turn player's character
#include "battle/actuator/ActuateSkillBase.h"
#include "battle/enemy/kinds/EnemyBombBumpoController.h"
#include "engine/core/Object.h"

namespace Ovani::Battle {


class ActuateEnemySkillSelfExplosion final : public ::Ovani::ActuateSkillBase {
public:
    void Exec(Engine::World& world, const ActuateSkillParam& content) override;
};

class ActuateEnemySkillAttackExplosion final : public ::Ovani::ActuateSkillBase {
public:
    void Exec(Engine::World& world, const ActuateSkillParam& content) override;
    // The bomb bumpo it acted on last (replaced at each actuation; a weak handle, so a bumpo that
    // has left the field is none).
    Engine::Ref<EnemyBombBumpoController> enemy;
};

}  // namespace Ovani::Battle
