/*
 * Generates the packing and unpacking code for the records of SkillRecords.h, one macro line per
 * struct. A record added to that header needs its line here too, inside the same namespace.
 */
#include "data/master/SkillRecords.h"

namespace Ovani::Master {
OVANI_PACKABLE_DEFINE(Ability)
OVANI_PACKABLE_DEFINE(AbilityCategory)
OVANI_PACKABLE_DEFINE(AbilityFilterCategory)
OVANI_PACKABLE_DEFINE(AbilitySet)
OVANI_PACKABLE_DEFINE(AbilityEffect)
OVANI_PACKABLE_DEFINE(AbilityEffectSet)
OVANI_PACKABLE_DEFINE(PlayerSkill)
OVANI_PACKABLE_DEFINE(PlayerSkillCategory)
OVANI_PACKABLE_DEFINE(PlayerSkillFilterCategory)
OVANI_PACKABLE_DEFINE(PlayerSkillSet)
OVANI_PACKABLE_DEFINE(PlayerSkillEffect)
OVANI_PACKABLE_DEFINE(PlayerSkillEffectSet)
OVANI_PACKABLE_DEFINE(SpecialMove)
OVANI_PACKABLE_DEFINE(SpecialMoveEffect)
OVANI_PACKABLE_DEFINE(SpecialMoveEffectSet)
}  // namespace Ovani::Master
