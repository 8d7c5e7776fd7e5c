#pragma once
// The baku's three turn skills. Each hands the skill to the baku, which plays it through its
// attack state and clears its processing mark when the attack ends; every client runs them from
// the same room message.
//
//   BakuSaucerShot (41)    the lowest Param1 saucers fly at the player, each taking Param2
//                          thousandths of the baku's attack off the deck
//   BakuSummonTeaCup (42)  a tea cup comes under the hat into one of the target groups still on
//                          their first formation, drawn with the message's seed
//   BakuDrinkTea (43)      the baku drinks one drinkable cup of the target groups, drawn with the
//                          seed, for an attack buff of Param1 per mille over Param2/1000 turns
#include "battle/actuator/ActuateSkillBase.h"

namespace Ovani::Battle {

class ActuateEnemyBakuSaucerShot final : public ::Ovani::ActuateSkillBase {
public:
    void Exec(Engine::World& world, const ActuateSkillParam& content) override;
};

class ActuateEnemyBakuSummonTeaCup final : public ::Ovani::ActuateSkillBase {
public:
    void Exec(Engine::World& world, const ActuateSkillParam& content) override;
};

class ActuateEnemyBakuDrinkTea final : public ::Ovani::ActuateSkillBase {
public:
    void Exec(Engine::World& world, const ActuateSkillParam& content) override;
};

}  // namespace Ovani::Battle
