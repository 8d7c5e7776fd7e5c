// The lookups of the card, card-growth, skill, special-move and ability tables.
#include <algorithm>
#include <string>

#include "data/master/CardRecords.h"
#include "data/master/MasterDataManager.h"
#include "data/master/MasterLookupSupport.h"
#include "data/master/SkillRecords.h"
#include "engine/core/Debug.h"

namespace Ovani::Master {

// The macro expands to the probe and both returns, so nothing can follow it in the body. It also
// prints the parameter's own name in the miss line: renaming id here changes the log text.
Rec<Card> MasterDataManager::GetCard(uint32_t id) const { OVANI_KEYED(cards, "Card", id); }

// A missing series and a series whose Name is empty both give an empty string; only the missing
// one goes to the miss line.
std::string MasterDataManager::GetSeriesName(uint32_t id) const {
    if (auto found = Find(*tables_.series, id)) return found->Name;
    Miss("Series", "id", id);
    return std::string();
}

// Hands out the list that the index build sorted by ascending Level, not a copy, so the caller
// shares it with the other holders.
ListTable<CardLevel> MasterDataManager::GetCardLevels(uint32_t rarity) const {
    OVANI_INDEXED(card_rarity_sorted_levels, "CardLevel", rarity);
}

Rec<CardLevel> MasterDataManager::GetCardLevel(uint32_t rarity, uint32_t level) const {
    auto levels = Find(indices_.inner_card_rarity_levels, rarity);
    if (levels) {
        if (auto found = Find(*levels, level)) return found;
    }
    // An unknown rarity and an unknown level within a known rarity both end here, and the line
    // names only the rarity: rarity 5 with level 999 logs "rarity: 5".
    return Miss("CardLevel", "rarity", rarity);
}

Rec<CardMaxLevel> MasterDataManager::GetCardMaxLevel(uint32_t rarity) const {
    OVANI_KEYED(card_max_levels, "CardMaxLevel", rarity);
}

Rec<CardGrade> MasterDataManager::GetCardGrade(uint32_t groupId) const {
    OVANI_KEYED(card_grades, "CardGrade", groupId);
}

// The rows come in ascending Grade, and rows of equal grade keep their table order, because the
// index build sorts them stably.
ListTable<CardGradeBonus> MasterDataManager::GetCardGradeBonuses(uint32_t groupId) const {
    OVANI_INDEXED(inner_GroupId_CardGradeBonuses, "CardGradeBonuses", groupId);
}

// Scans the table and takes the first row with the id. A miss gives null without a log line,
// unlike the keyed lookups around it.
Rec<CardAddExpBonus> MasterDataManager::GetCardAddExpBonus(uint32_t id) const {
    for (const auto& row : *tables_.card_add_exp_bonuses) {
        if (row->Id == id) return row;
    }
    return nullptr;
}

ListTable<CardAddExpCostItemSet> MasterDataManager::GetCardAddExpCostItemSets(uint32_t itemSetId) const {
    OVANI_INDEXED(inner_itemSetId_CardAddExpCostItemSets, "CardAddExpCostItemSets", itemSetId);
}

// The inner map is keyed by CurrentSkillLevel, the level before the trade. When two rows of a
// group share that level, the first in the table is kept.
std::shared_ptr<const RecordDictionary<CardSkillLevelUpTrade>> MasterDataManager::GetCardSkillLevelUpTrades(
    uint32_t groupId) const {
    OVANI_INDEXED(inner_GroupId_SkillLevel_CardSkillLevelUpTrades, "CardSkillLevelUpTrades", groupId);
}

ListTable<CardSkillLevelUpCostItemSet> MasterDataManager::GetCardSkillLevelUpCostItemSets(uint32_t itemSetId) const {
    OVANI_INDEXED(inner_itemSetId_CardSkillLevelUpCostItemSets, "CardSkillLevelUpCostItemSets", itemSetId);
}

ListTable<CardAddGradeTrade> MasterDataManager::GetCardAddGradeTrades(uint32_t groupId) const {
    OVANI_INDEXED(inner_GroupId_CardAddGradeTrades, "CardAddGradeTrades", groupId);
}

Rec<CardAddGradeCostItemSet> MasterDataManager::GetCardAddGradeCostItemSet(uint32_t itemSetId) const {
    OVANI_KEYED(card_add_grade_cost_item_sets, "CardAddGradeCostItemSet", itemSetId);
}

Rec<CardSellTrade> MasterDataManager::GetCardCardSellTrade(uint32_t sellTradeId) const {
    OVANI_KEYED(card_sell_trades, "CardSellTrade", sellTradeId);
}

ListTable<CardSellTradeItemSet> MasterDataManager::GetCardSellTradeItemSets(uint32_t sellTradeItemSetId) const {
    OVANI_INDEXED(inner_itemSetId_CardSellTradeItemSets, "CardSellTradeItemSets", sellTradeItemSetId);
}

// Matches on the Season field and takes the first row that has it.
Rec<KizunaSeason> MasterDataManager::GetKizunaSeason(uint32_t sceasonId) const {
    for (const auto& row : *tables_.kizuna_seasons) {
        if (row->Season == sceasonId) return row;
    }
    return Miss("KizunaSeason", "sceasonId", sceasonId);
}

ListTable<KizunaReward> MasterDataManager::GetKizunaRewardsForSeasonID(uint32_t checkSceasonId) const {
    // The callback collects the season's rows and sorts them by ReceivePoint. The sort is stable:
    // points 300, 100, 100 come out as 100, 100, 300, with the two rows of 100 still in table
    // order.
    const auto& rewards = kizunaRewardsBySeason_.Get(tables_.kizuna_rewards, checkSceasonId, [&]() -> ListTable<KizunaReward> {
        auto list = std::make_shared<RecordList<KizunaReward>>();
        for (const auto& row : *tables_.kizuna_rewards) {
            if (row->SeasonId == checkSceasonId) list->push_back(row);
        }
        // A season with no rows becomes null instead of an empty list, which is what leads to the
        // miss line below.
        if (list->empty()) return nullptr;
        std::stable_sort(list->begin(), list->end(),
                         [](const auto& a, const auto& b) { return a->ReceivePoint < b->ReceivePoint; });
        return list;
    });
    if (!rewards) return Miss("KizunaReward", "checkSceasonId", checkSceasonId);
    return rewards;
}

// Both fields must match, and the first such row wins. No match gives null without a log line.
Rec<GradeMaxReward> MasterDataManager::GetGradeMaxReward(ItemCategory itemCategory, uint32_t rarity) const {
    for (const auto& row : *tables_.grade_max_rewards) {
        if (row->ItemCategory == itemCategory && row->Rarity == rarity) return row;
    }
    return nullptr;
}

Rec<Ability> MasterDataManager::GetAbility(uint32_t abilityId) const {
    OVANI_KEYED(abilities, "Ability", abilityId);
}

Rec<AbilityCategory> MasterDataManager::GetAbilityCategory(uint32_t abilityCategoryId) const {
    OVANI_KEYED(ability_categories, "AbilityCategory", abilityCategoryId);
}

Rec<AbilityFilterCategory> MasterDataManager::GetAbilityFilterCategory(uint32_t abilityFilterCategoryId) const {
    OVANI_KEYED(ability_filter_categories, "AbilityFilterCategory", abilityFilterCategoryId);
}

// Builds a new list on each call, so sorting it by Id leaves the table's own order alone. Rows
// marked IsHideCharmFilter are dropped only when the flag is set.
RecordList<AbilityFilterCategory> MasterDataManager::GetAllAbilityFilterCategory(bool isCharmCategoryOnly) const {
    RecordList<AbilityFilterCategory> result;
    for (const auto& entry : *tables_.ability_filter_categories) {
        if (isCharmCategoryOnly && entry.second->IsHideCharmFilter) continue;
        result.push_back(entry.second);
    }
    std::stable_sort(result.begin(), result.end(), [](const auto& a, const auto& b) { return a->Id < b->Id; });
    return result;
}

// Null means the card has no ability rows; an empty list means it has rows but none of their
// abilities exist. Callers have to allow for both, and neither is logged.
ListTable<Ability> MasterDataManager::GetCardAbilities(uint32_t id) const {
    return Find(indices_.inner_card_abilities, id);
}

// Tells null from an empty list in the same way: no effect rows at all, or only rows whose effects
// are missing.
ListTable<AbilityEffect> MasterDataManager::GetAbilityEffect(uint32_t abilityId) const {
    return Find(indices_.inner_ability_abilityEffects, abilityId);
}

// The id is a card id, not a special move id. The lookup goes by card, then by skill level, and
// the first step has to be checked before its map is read.
Rec<SpecialMove> MasterDataManager::GetSpecialMove(uint32_t id, uint32_t skillLevel) const {
    auto levels = Find(indices_.inner_card_skillLevel_specialMoves, id);
    return levels ? Find(*levels, skillLevel) : nullptr;
}

// Clears the caller's list first, so one list can be reused between calls and ends up empty when
// nothing matches. Effects follow the order of the link table; a link to a missing effect is
// skipped, and an effect linked twice appears twice.
void MasterDataManager::GetSpecialMoveEffect(uint32_t specialMoveId, RecordList<SpecialMoveEffect>& result) const {
    result.clear();
    for (const auto& row : *tables_.special_move_effect_sets) {
        if (row->SpecialMoveId != specialMoveId) continue;
        if (auto effect = Find(*tables_.special_move_effects, row->SpecialMoveEffectId)) result.push_back(effect);
    }
}

// Takes a card id and gives at most two skills. Ids that are 0 or unknown are left out, so a
// position in the list is not a slot number: Skill1Id 0 with Skill2Id 7 gives a list holding only
// skill 7. The result is null when the card has no usable row for that level, which includes rows
// whose special move is missing.
ListTable<PlayerSkill> MasterDataManager::GetPlayerSkill(uint32_t id, uint32_t skillLevel) const {
    auto levels = Find(indices_.inner_card_skillLevel_playerSkill, id);
    return levels ? Find(*levels, skillLevel) : nullptr;
}

// This overload takes the skill's own id, and unlike the one by card and level it logs a miss.
Rec<PlayerSkill> MasterDataManager::GetPlayerSkill(uint32_t playerSkillId) const {
    OVANI_KEYED(player_skills, "PlayerSkill", playerSkillId);
}

Rec<PlayerSkillCategory> MasterDataManager::GetPlayerSkillCategory(uint32_t playerSkillCategoryId) const {
    OVANI_KEYED(player_skill_categories, "PlayerSkillCategory", playerSkillCategoryId);
}

// Stays silent on a miss, which lets the overload below probe each link and pass over the dangling
// ones without log lines.
Rec<PlayerSkillEffect> MasterDataManager::GetPlayerSkillEffect(uint32_t playerSkillEffectId) const {
    return Find(*tables_.player_skill_effects, playerSkillEffectId);
}

// Walks the whole link table on each call and replaces whatever the caller's list held.
void MasterDataManager::GetPlayerSkillEffect(uint32_t playerSkillId, RecordList<PlayerSkillEffect>& result) const {
    result.clear();
    for (const auto& entry : *tables_.player_skill_effect_sets) {
        if (entry.second->SkillId != playerSkillId) continue;
        if (auto effect = GetPlayerSkillEffect(entry.second->SkillEffectId)) result.push_back(effect);
    }
}

#undef OVANI_KEYED
#undef OVANI_INDEXED

}  // namespace Ovani::Master
