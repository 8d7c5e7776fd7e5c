// The codecs of the quest master records, instantiated here only.
#include "data/master/QuestRecords.h"

namespace Ovani::Master {

// Pairs each record struct that the header declares through OVANI_PACKABLE with one
// OVANI_PACKABLE_DEFINE, in the header's order, so the two lists can be compared line by line when
// a record is added.
OVANI_PACKABLE_DEFINE(QuestDetail)
OVANI_PACKABLE_DEFINE(QuestWave)
OVANI_PACKABLE_DEFINE(QuestWaveRoute)
OVANI_PACKABLE_DEFINE(QuestOpeningSetting)
OVANI_PACKABLE_DEFINE(QuestOpeningPartyPattern)
OVANI_PACKABLE_DEFINE(QuestOpeningTalkPattern)
OVANI_PACKABLE_DEFINE(FieldSetting)
OVANI_PACKABLE_DEFINE(FieldItemSetting)
OVANI_PACKABLE_DEFINE(BackWallDamageSetting)
OVANI_PACKABLE_DEFINE(GimmickDetail)
OVANI_PACKABLE_DEFINE(SupportItem)
OVANI_PACKABLE_DEFINE(QuestSupportItem)
OVANI_PACKABLE_DEFINE(QuestClearPreCondition)

}  // namespace Ovani::Master
