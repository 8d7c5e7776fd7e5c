// The codecs of the reward master records, instantiated here only.
#include "data/master/RewardRecords.h"

namespace Ovani::Master {

OVANI_PACKABLE_DEFINE(QuestRewardBase)
OVANI_PACKABLE_DEFINE(QuestRewardLottery)
OVANI_PACKABLE_DEFINE(QuestClearTimeReward)
OVANI_PACKABLE_DEFINE(QuestMainRewardIcon)
OVANI_PACKABLE_DEFINE(QuestGroupMainRewardIcon)
OVANI_PACKABLE_DEFINE(QuestFirstClearRewardItemSet)
OVANI_PACKABLE_DEFINE(QuestGroupSRankCompleteRewardItemSet)
OVANI_PACKABLE_DEFINE(QuestConsumeItemSet)
OVANI_PACKABLE_DEFINE(QuestRewardItemSet)
OVANI_PACKABLE_DEFINE(QuestBonusRewardLottery)

}  // namespace Ovani::Master
