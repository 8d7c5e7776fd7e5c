/*
 * Gives each of the eight card and charm records its one OVANI_PACKABLE_DEFINE line; a record
 * added to the header gets its line here.
 */
#include "net/api/card/CardRequests.h"

OVANI_PACKABLE_DEFINE(Ovani::Api::Card::Trade)
OVANI_PACKABLE_DEFINE(Ovani::Api::Card::CardAddExpBody)
OVANI_PACKABLE_DEFINE(Ovani::Api::Card::CardAddExpResponse)
OVANI_PACKABLE_DEFINE(Ovani::Api::Card::CardSkillLevelUpBody)
OVANI_PACKABLE_DEFINE(Ovani::Api::Card::UserCardResponse)
OVANI_PACKABLE_DEFINE(Ovani::Api::Card::CardAddGradeBody)
OVANI_PACKABLE_DEFINE(Ovani::Api::Card::CharmAddGradeBody)
OVANI_PACKABLE_DEFINE(Ovani::Api::Card::UserCharmResponse)
