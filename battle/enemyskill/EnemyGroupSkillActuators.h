#pragma once
// The enemy skills that act on whole formation groups through the enemy manager, one stateless
// actuator each. Every client runs them from the same room message (see EnemySkillActuation.h).
//
//   Revive (1)         the dead of each target group come back 1 s after the caster's effects;
//                      the caster is processing until then
//   Obstacle (2)       the living enemies of each group place an obstacle after 1 s; without
//                      groups the caster places it at once
//   Heal (4)           the living enemies of each group gain life after 1 s (type 0: Param2/1000;
//                      type 1: Param2/1000 times their maximum); the caster is processing
//   RootBack (8), RootTopLoop (9), RootTopShuffle (14)
//                      the groups step back a formation, return to their first, or re-form
//   Elimination (16), EliminationMulti (17), GeneralEliminationMulti (39)
//                      every enemy of the groups, or the first formations of a seeded number of
//                      groups in a seeded order, leave the field
//   AttackDeckHp (18)  the groups' enemies of one formation shoot the deck HP
//   BuffAttack (19)    the living enemies' attack raised per mille for Param2/1000 turns
//   SpiderLegObstacle (22) the caster places an obstacle once per existing target group
#include "battle/actuator/ActuateSkillBase.h"

namespace Ovani::Battle {

#define OVANI_ENEMY_ACTUATOR(Name)                                 \
    class Name final : public ::Ovani::ActuateSkillBase {         \
    public:                                                        \
        void Exec(Engine::World& world, const ActuateSkillParam& content) override; \
    };

OVANI_ENEMY_ACTUATOR(ActuateEnemySkillRevive)
OVANI_ENEMY_ACTUATOR(ActuateEnemySkillObstacle)
OVANI_ENEMY_ACTUATOR(ActuateEnemySkillHeal)
OVANI_ENEMY_ACTUATOR(ActuateEnemySkillRootBack)
OVANI_ENEMY_ACTUATOR(ActuateEnemySkillRootTopLoop)
OVANI_ENEMY_ACTUATOR(ActuateEnemySkillRootTopShuffle)
OVANI_ENEMY_ACTUATOR(ActuateEnemySkillElimination)
OVANI_ENEMY_ACTUATOR(ActuateEnemySkillEliminationMulti)
OVANI_ENEMY_ACTUATOR(ActuateEnemySkillAttackDeckHp)
OVANI_ENEMY_ACTUATOR(ActuateEnemySkillBuffAttack)
OVANI_ENEMY_ACTUATOR(ActuateEnemySkillSpiderLegObstacle)
OVANI_ENEMY_ACTUATOR(ActuateEnemySkillGeneralEliminationMulti)

#undef OVANI_ENEMY_ACTUATOR

}  // namespace Ovani::Battle
