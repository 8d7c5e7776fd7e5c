/*
 * Generates the packing code for the quest, home and regular event rows in one place.
 */
#include "data/master/schedules/HomeSchedules.h"
#include "data/master/schedules/QuestSchedules.h"
#include "data/master/schedules/RegularEventSchedules.h"

// These lines stand outside the namespace, so each record is named with its full path. The list
// holds the row records; the reply structs that wrap them in vectors are not part of it.
OVANI_PACKABLE_DEFINE(Ovani::Master::Quest)
OVANI_PACKABLE_DEFINE(Ovani::Master::QuestGroup)
OVANI_PACKABLE_DEFINE(Ovani::Master::QuestGroupSchedule)
OVANI_PACKABLE_DEFINE(Ovani::Master::HomeUiSetting)
OVANI_PACKABLE_DEFINE(Ovani::Master::HomeAdventureGroup)
OVANI_PACKABLE_DEFINE(Ovani::Master::LoadingTipsGroup)
OVANI_PACKABLE_DEFINE(Ovani::Master::LoadingTip)
OVANI_PACKABLE_DEFINE(Ovani::Master::HomeBanner)
OVANI_PACKABLE_DEFINE(Ovani::Master::ShopBanner)
OVANI_PACKABLE_DEFINE(Ovani::Master::RegularEvent)
OVANI_PACKABLE_DEFINE(Ovani::Master::RegularEventSchedule)
OVANI_PACKABLE_DEFINE(Ovani::Master::RegularEventWarmupRound)
OVANI_PACKABLE_DEFINE(Ovani::Master::RegularEventItem)
OVANI_PACKABLE_DEFINE(Ovani::Master::RegularEventPickUpCard)
OVANI_PACKABLE_DEFINE(Ovani::Master::RegularEventRewardBonusCard)
