#pragma once
// Master records of quest rewards: bases, lotteries, clear-time rewards and reward icons.
#include <cstdint>
#include <string>

#include "data/master/MasterEnums.h"
#include "data/master/MasterItemSet.h"
#include "serialization/Packable.h"

namespace Ovani::Master {

// The fixed reward of a clear; `Quest.QuestRewardBaseId` names the row (table "quest_reward_bases").
struct QuestRewardBase : Framework::IPackable, Framework::IUnpackable<QuestRewardBase> {
    OVANI_PACKABLE(QuestRewardBase,
        (1, uint32_t, Id),
        (2, uint32_t, Exp),
        (3, uint32_t, Coin),
        (4, uint32_t, SpecialPoint))
};

// One weighted entry of a quest's reward lottery; `Quest.QuestRewardLotteryGroupId` names the group (no table of its own).
struct QuestRewardLottery : Framework::IPackable, Framework::IUnpackable<QuestRewardLottery> {
    OVANI_PACKABLE(QuestRewardLottery,
        (1, uint32_t, Id),
        (2, uint32_t, GroupId),
        (3, uint32_t, Weight),
        (4, uint32_t, QuestRewardItemSetId))
};

// Clear-time limits of the ranks; `Quest.TimeRewardId` names the row (table "quest_clear_time_rewards").
struct QuestClearTimeReward : Framework::IPackable, Framework::IUnpackable<QuestClearTimeReward> {
    OVANI_PACKABLE(QuestClearTimeReward,
        (1, uint32_t, Id),
        (2, uint32_t, SRankTime),
        (3, uint32_t, SRankBonus),
        (4, uint32_t, ARankTime),
        (5, uint32_t, ARankBonus),
        (6, uint32_t, BRankTime),
        (7, uint32_t, BRankBonus))

    enum class Rank { S, A, B, C };
    // The rank of a clear time in milliseconds: S up to SRankTime, then A, B, else C.
    Rank RankOf(uint32_t clearTimeMs) const {
        if (clearTimeMs <= SRankTime) return Rank::S;
        if (clearTimeMs <= ARankTime) return Rank::A;
        if (clearTimeMs <= BRankTime) return Rank::B;
        return Rank::C;
    }
};

// The item shown as the main reward of a quest (on the stage detail and after a battle) (table "quest_main_reward_icon").
struct QuestMainRewardIcon : Framework::IPackable, Framework::IUnpackable<QuestMainRewardIcon> {
    OVANI_PACKABLE(QuestMainRewardIcon,
        (1, uint32_t, Id),
        (2, ::Ovani::Master::ItemCategory, ItemCategory),
        (3, uint32_t, ItemId))
};

// The item shown as the main reward of a quest group on the stage selection (table "quest_group_main_reward_icon").
struct QuestGroupMainRewardIcon : Framework::IPackable, Framework::IUnpackable<QuestGroupMainRewardIcon> {
    OVANI_PACKABLE(QuestGroupMainRewardIcon,
        (1, uint32_t, Id),
        (2, ::Ovani::Master::ItemCategory, ItemCategory),
        (3, uint32_t, ItemId))
};

// Items given for the first clear of a quest (table "quest_first_clear_reward_item_sets").
OVANI_MASTER_ITEM_SET(QuestFirstClearRewardItemSet)
// The reward for clearing every quest of a group with rank S (table
// "quest_group_s_rank_complete_reward_item_set").
OVANI_MASTER_ITEM_SET(QuestGroupSRankCompleteRewardItemSet)
// Items a play of a quest consumes (table "quest_consume_item_sets").
OVANI_MASTER_ITEM_SET(QuestConsumeItemSet)
// An item set that a reward lottery entry points to (no table of its own).
OVANI_MASTER_ITEM_SET(QuestRewardItemSet)

// Items the bonus reward lottery of a quest may give (table "quest_bonus_reward_lotteries"): the
// item-set shape with GroupId in the place of ItemSetId.
struct QuestBonusRewardLottery : Framework::IPackable, Framework::IUnpackable<QuestBonusRewardLottery> {
    OVANI_PACKABLE(QuestBonusRewardLottery,
        (1, uint32_t, Id), (2, uint32_t, GroupId), (3, ::Ovani::Master::ItemCategory, ItemCategory),
        (4, uint32_t, ItemId), (5, uint64_t, Count))
};

}  // namespace Ovani::Master
