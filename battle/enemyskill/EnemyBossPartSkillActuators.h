#pragma once
// The enemy skills that move their caster or hand the skill to one boss or boss part, which
// carries it out itself. Every client runs them from the same room message (see
// EnemySkillActuation.h); a caster that is missing or of another kind makes them do nothing.
//
//   Move (5), Escape (6)     after 0.3 s the caster walks (or runs off and leaves) sideways to
//                            x = +-Param2/1000 (Param1 in -999..999) or to the point
//                            Param2..4/1000 (Param1 in 1000..1999); Escape is processing
//   DarumaBodyRevive (10)    the head regrows Param1/1000 bodies
//   RepairObstacle (12), ReviveSpiderLeg (20)
//                            the spider boss is looked up, nothing more
//   ReviveGolemHand (13)     the golem's dead hands revive
//   PlacementSpiderLeg (21)  the leg goes onto a living enemy of the target groups, drawn with
//                            the seed
//   WoodDropNuts (27)        the wood drops a seeded number (Param2..Param3) of nuts
//   WoodNutsPoisonRelease (28) the nut releases its poison at Param1 per mille
//   WoodNutsExplosion (34)   the nuts lying on the field explode with Param1 per mille of the
//                            wood's attack
//   SpiderBossAttack (36)    the spider boss's charged attack, its legs buffed
//   MagusSummonHand (37)     the magus summons hand type Param1 once its summon check passed
#include <cstdint>
#include <optional>

#include "battle/actuator/ActuateSkillBase.h"
#include "engine/math/Vector.h"

namespace Ovani::Battle {

#define OVANI_BOSS_PART_ACTUATOR(Name)                                                     \
    class Name final : public ::Ovani::ActuateSkillBase {                                  \
    public:                                                                                \
        void Exec(Engine::World& world, const ActuateSkillParam& content) override;        \
    };

OVANI_BOSS_PART_ACTUATOR(ActuateEnemySkillMove)
OVANI_BOSS_PART_ACTUATOR(ActuateEnemySkillEscape)
OVANI_BOSS_PART_ACTUATOR(ActuateEnemySkillDarumaBodyRevive)
OVANI_BOSS_PART_ACTUATOR(ActuateEnemySkillRepairObstacle)
OVANI_BOSS_PART_ACTUATOR(ActuateEnemySkillReviveGolemHand)
OVANI_BOSS_PART_ACTUATOR(ActuateEnemySkillReviveSpiderLeg)
OVANI_BOSS_PART_ACTUATOR(ActuateEnemySkillPlacementSpiderLeg)
OVANI_BOSS_PART_ACTUATOR(ActuateEnemySkillWoodDropNuts)
OVANI_BOSS_PART_ACTUATOR(ActuateEnemySkillWoodNutsPoisonRelease)
OVANI_BOSS_PART_ACTUATOR(ActuateEnemySkillWoodNutsExplosion)
OVANI_BOSS_PART_ACTUATOR(ActuateEnemySkillSpiderBossAttack)
OVANI_BOSS_PART_ACTUATOR(ActuateEnemySkillMagusSummonHand)

#undef OVANI_BOSS_PART_ACTUATOR

// The point a Move or Escape of mode `param1` sends an enemy standing at `from` to, or none for
// a mode outside both ranges. An enemy standing at x = 0 takes the side `seed` draws, the same
// on every client.
std::optional<Engine::Vector3> EventMoveTarget(int32_t param1, int32_t param2, int32_t param3, int32_t param4,
                                               const Engine::Vector3& from, int32_t seed);

}  // namespace Ovani::Battle
