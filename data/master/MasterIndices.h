#pragma once
// The indices built from the parsed tables after a complete load: joins of a link table with the
// table it points to, groupings by a group or item-set id, and two-level maps by a pair of
// fields. They hold the tables' own records, and each build makes new inner containers, so a
// list handed out from one build never changes under its holder.
#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>

#include "data/master/MasterTables.h"

namespace Ovani::Master {

template <class V, class K = uint32_t>
using IndexMap = OrderedMap<K, std::shared_ptr<V>>;

struct MasterIndices {
    IndexMap<RecordDictionary<CardLevel>> inner_card_rarity_levels;
    IndexMap<RecordList<Ability>> inner_card_abilities;
    IndexMap<RecordList<AbilityEffect>> inner_ability_abilityEffects;
    IndexMap<RecordDictionary<SpecialMove>> inner_card_skillLevel_specialMoves;
    IndexMap<IndexMap<RecordList<PlayerSkill>>> inner_card_skillLevel_playerSkill;
    IndexMap<RecordList<CardAddExpCostItemSet>> inner_itemSetId_CardAddExpCostItemSets;
    IndexMap<RecordDictionary<CardSkillLevelUpTrade>> inner_GroupId_SkillLevel_CardSkillLevelUpTrades;
    IndexMap<RecordList<CardSkillLevelUpCostItemSet>> inner_itemSetId_CardSkillLevelUpCostItemSets;
    IndexMap<RecordList<CardAddGradeTrade>> inner_GroupId_CardAddGradeTrades;
    IndexMap<RecordList<CardSellTradeItemSet>> inner_itemSetId_CardSellTradeItemSets;
    IndexMap<RecordList<CardGradeBonus>> inner_GroupId_CardGradeBonuses;
    IndexMap<RecordDictionary<Item>, ItemCategory> inner_itemCategory_itemId_item;
    IndexMap<RecordList<CharmAbilitySet>> inner_CharmId_CharmAbilitySets;
    IndexMap<RecordList<QuestFirstClearRewardItemSet>> inner_ItemSetId_QuestFirstClearRewardItems;
    IndexMap<RecordList<CharmSellTradeItemSet>> inner_itemSetId_CharmSellTradeItemSets;
    IndexMap<RecordList<CharmAddGradeTrade>> inner_GroupId_CharmAddGradeTrades;
    IndexMap<RecordList<QuestBonusRewardLottery>> inner_GroupId_QuestBonusRewardLottery;
    // Beside index 17: each rarity's levels sorted by level, kept with the build so that the
    // list a lookup hands out outlives the call.
    IndexMap<RecordList<CardLevel>> card_rarity_sorted_levels;

    // Rebuilds every index from the tables as they are now. The outer maps are cleared and
    // reused; everything inside them is new.
    void Build(const MasterTables& tables);
};

}  // namespace Ovani::Master
