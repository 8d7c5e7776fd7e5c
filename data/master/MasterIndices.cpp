#include "data/master/MasterIndices.h"
#include "data/master/CardRecords.h"
#include "data/master/CharmRecords.h"
#include "data/master/RewardRecords.h"
#include "data/master/ShopRecords.h"
#include "data/master/SkillRecords.h"

#include <algorithm>

namespace Ovani::Master {

namespace {

template <class V, class K>
V& Slot(IndexMap<V, K>& index, K key) {
    auto it = index.find(key);
    if (it != index.end()) return *it->second;
    auto made = std::make_shared<V>();
    V& ref = *made;
    index.emplace(key, std::move(made));
    return ref;
}

// Every row of its key, in table order.
template <class T, class KeyOf>
void GroupList(IndexMap<RecordList<T>>& index, const RecordList<T>& rows, KeyOf keyOf) {
    index.clear();
    for (const auto& row : rows) Slot(index, keyOf(*row)).push_back(row);
}

// The joined records of each key's rows; a key whose every row dangles keeps an empty list.
template <class Row, class Target, class KeyOf, class TargetOf>
void JoinList(IndexMap<RecordList<Target>>& index, const RecordList<Row>& rows, const RecordDictionary<Target>& targets,
              KeyOf keyOf, TargetOf targetOf) {
    index.clear();
    for (const auto& row : rows) {
        auto& list = Slot(index, keyOf(*row));
        auto it = targets.find(targetOf(*row));
        if (it != targets.end()) list.push_back(it->second);
    }
}

// The first row of each pair of keys.
template <class T, class K, class OuterOf, class InnerOf>
void FirstRowWins(IndexMap<RecordDictionary<T>, K>& index, const RecordList<T>& rows, OuterOf outerOf, InnerOf innerOf) {
    index.clear();
    for (const auto& row : rows) Slot(index, outerOf(*row)).emplace(innerOf(*row), row);
}

void SkillSetPair(MasterIndices& x, const MasterTables& t) {
    x.inner_card_skillLevel_specialMoves.clear();
    x.inner_card_skillLevel_playerSkill.clear();
    for (const auto& row : *t.player_skill_sets) {
        auto move = t.special_moves->find(row->SpecialMoveId);
        if (move == t.special_moves->end()) continue;
        auto& moves = Slot(x.inner_card_skillLevel_specialMoves, row->CardId);
        if (!moves.emplace(row->SkillLevel, move->second).second) continue;
        auto skills = std::make_shared<RecordList<PlayerSkill>>();
        for (uint32_t id : {row->Skill1Id, row->Skill2Id}) {
            if (id == 0) continue;
            auto skill = t.player_skills->find(id);
            if (skill != t.player_skills->end()) skills->push_back(skill->second);
        }
        auto& levels = Slot(x.inner_card_skillLevel_playerSkill, row->CardId);
        levels.emplace(row->SkillLevel, std::move(skills));
    }
}

template <class T>
void SortByGrade(IndexMap<RecordList<T>>& index) {
    for (auto& [key, list] : index) {
        std::sort(list->begin(), list->end(), [](const Rec<T>& a, const Rec<T>& b) {
            return static_cast<int32_t>(a->Grade - b->Grade) < 0;
        });
    }
}

}  // namespace

void MasterIndices::Build(const MasterTables& t) {
    JoinList(inner_card_abilities, *t.ability_sets, *t.abilities, [](const AbilitySet& r) { return r.CardId; },
             [](const AbilitySet& r) { return r.AbilityId; });
    JoinList(inner_ability_abilityEffects, *t.ability_effect_sets, *t.ability_effects,
             [](const AbilityEffectSet& r) { return r.AbilityId; },
             [](const AbilityEffectSet& r) { return r.AbilityEffectId; });
    SkillSetPair(*this, t);
    GroupList(inner_itemSetId_CardAddExpCostItemSets, *t.card_add_exp_cost_item_sets,
              [](const CardAddExpCostItemSet& r) { return r.ItemSetId; });
    FirstRowWins(inner_itemCategory_itemId_item, *t.items, [](const Item& r) { return r.ItemCategory; },
                 [](const Item& r) { return r.ItemId; });
    FirstRowWins(inner_GroupId_SkillLevel_CardSkillLevelUpTrades, *t.card_skill_level_up_trades,
                 [](const CardSkillLevelUpTrade& r) { return r.GroupId; },
                 [](const CardSkillLevelUpTrade& r) { return r.CurrentSkillLevel; });
    GroupList(inner_itemSetId_CardSkillLevelUpCostItemSets, *t.card_skill_level_up_cost_item_sets,
              [](const CardSkillLevelUpCostItemSet& r) { return r.ItemSetId; });
    GroupList(inner_GroupId_CardAddGradeTrades, *t.card_add_grade_trades,
              [](const CardAddGradeTrade& r) { return r.GroupId; });
    GroupList(inner_itemSetId_CardSellTradeItemSets, *t.card_sell_trade_item_sets,
              [](const CardSellTradeItemSet& r) { return r.ItemSetId; });
    GroupList(inner_GroupId_CardGradeBonuses, *t.card_grade_bonuses, [](const CardGradeBonus& r) { return r.GroupId; });
    SortByGrade(inner_GroupId_CardGradeBonuses);
    GroupList(inner_CharmId_CharmAbilitySets, *t.charm_ability_sets, [](const CharmAbilitySet& r) { return r.CharmId; });
    SortByGrade(inner_CharmId_CharmAbilitySets);
    GroupList(inner_ItemSetId_QuestFirstClearRewardItems, *t.quest_first_clear_reward_item_sets,
              [](const QuestFirstClearRewardItemSet& r) { return r.ItemSetId; });
    GroupList(inner_itemSetId_CharmSellTradeItemSets, *t.charm_sell_trade_item_sets,
              [](const CharmSellTradeItemSet& r) { return r.ItemSetId; });
    GroupList(inner_GroupId_CharmAddGradeTrades, *t.charm_add_grade_trades,
              [](const CharmAddGradeTrade& r) { return r.GroupId; });
    GroupList(inner_GroupId_QuestBonusRewardLottery, *t.quest_bonus_reward_lotteries,
              [](const QuestBonusRewardLottery& r) { return r.GroupId; });
    FirstRowWins(inner_card_rarity_levels, *t.card_levels, [](const CardLevel& r) { return r.Rarity; },
                 [](const CardLevel& r) { return r.Level; });
}

}  // namespace Ovani::Master
