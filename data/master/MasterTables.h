#pragma once
// The containers of the master tables. A record is made once, by the parse, and shared from
// then on; a table is replaced as a whole by its next parse, so a container or record handed
// out earlier keeps showing the rows it had. Keyed tables enumerate in the order the rows came.
#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/master/CardRecords.h"
#include "data/master/SkillRecords.h"

namespace Ovani::Master {

template <class T>
using Rec = std::shared_ptr<const T>;
template <class T>
using RecordList = std::vector<Rec<T>>;
template <class T, class K = uint32_t>
using RecordDictionary = tsl::ordered_map<K, Rec<T>>;

template <class T>
using ListTable = std::shared_ptr<const RecordList<T>>;
template <class T, class K = uint32_t>
using DictionaryTable = std::shared_ptr<const RecordDictionary<T, K>>;

// An empty table of either kind, shared by every table that has not been parsed yet.
template <class C>
std::shared_ptr<const C> EmptyTable() {
    static const std::shared_ptr<const C> empty = std::make_shared<const C>();
    return empty;
}

// One field per registered table, named as the table (the registry in MasterRegistry.cpp says
// which table fills which field).
struct MasterTables {
    // Cards and their growth.
    ListTable<CardLevel> card_levels = EmptyTable<RecordList<CardLevel>>();
    DictionaryTable<CardMaxLevel> card_max_levels = EmptyTable<RecordDictionary<CardMaxLevel>>();
    DictionaryTable<CardGrade> card_grades = EmptyTable<RecordDictionary<CardGrade>>();
    ListTable<CardGradeBonus> card_grade_bonuses = EmptyTable<RecordList<CardGradeBonus>>();
    DictionaryTable<Card> cards = EmptyTable<RecordDictionary<Card>>();
    ListTable<CardAddExpBonus> card_add_exp_bonuses = EmptyTable<RecordList<CardAddExpBonus>>();
    ListTable<CardAddExpTrade> card_add_exp_trades = EmptyTable<RecordList<CardAddExpTrade>>();
    ListTable<CardAddExpCostItemSet> card_add_exp_cost_item_sets = EmptyTable<RecordList<CardAddExpCostItemSet>>();
    ListTable<CardAddGradeTrade> card_add_grade_trades = EmptyTable<RecordList<CardAddGradeTrade>>();
    DictionaryTable<CardAddGradeCostItemSet> card_add_grade_cost_item_sets =
        EmptyTable<RecordDictionary<CardAddGradeCostItemSet>>();
    ListTable<CardSkillLevelUpTrade> card_skill_level_up_trades = EmptyTable<RecordList<CardSkillLevelUpTrade>>();
    ListTable<CardSkillLevelUpCostItemSet> card_skill_level_up_cost_item_sets =
        EmptyTable<RecordList<CardSkillLevelUpCostItemSet>>();
    DictionaryTable<CardSellTrade> card_sell_trades = EmptyTable<RecordDictionary<CardSellTrade>>();
    ListTable<CardSellTradeItemSet> card_sell_trade_item_sets = EmptyTable<RecordList<CardSellTradeItemSet>>();
    ListTable<GradeMaxReward> grade_max_rewards = EmptyTable<RecordList<GradeMaxReward>>();
    ListTable<KizunaReward> kizuna_rewards = EmptyTable<RecordList<KizunaReward>>();
    ListTable<KizunaSeason> kizuna_seasons = EmptyTable<RecordList<KizunaSeason>>();
    DictionaryTable<Series> series = EmptyTable<RecordDictionary<Series>>();

    // Abilities, player skills and special moves.
    ListTable<AbilityEffectSet> ability_effect_sets = EmptyTable<RecordList<AbilityEffectSet>>();
    DictionaryTable<AbilityEffect> ability_effects = EmptyTable<RecordDictionary<AbilityEffect>>();
    ListTable<AbilitySet> ability_sets = EmptyTable<RecordList<AbilitySet>>();
    DictionaryTable<Ability> abilities = EmptyTable<RecordDictionary<Ability>>();
    DictionaryTable<AbilityCategory> ability_categories = EmptyTable<RecordDictionary<AbilityCategory>>();
    DictionaryTable<AbilityFilterCategory> ability_filter_categories =
        EmptyTable<RecordDictionary<AbilityFilterCategory>>();
    DictionaryTable<PlayerSkillFilterCategory> player_skill_filter_categories =
        EmptyTable<RecordDictionary<PlayerSkillFilterCategory>>();
    DictionaryTable<PlayerSkillEffectSet> player_skill_effect_sets = EmptyTable<RecordDictionary<PlayerSkillEffectSet>>();
    DictionaryTable<PlayerSkillEffect> player_skill_effects = EmptyTable<RecordDictionary<PlayerSkillEffect>>();
    ListTable<PlayerSkillSet> player_skill_sets = EmptyTable<RecordList<PlayerSkillSet>>();
    DictionaryTable<PlayerSkill> player_skills = EmptyTable<RecordDictionary<PlayerSkill>>();
    DictionaryTable<PlayerSkillCategory> player_skill_categories = EmptyTable<RecordDictionary<PlayerSkillCategory>>();
    ListTable<SpecialMoveEffectSet> special_move_effect_sets = EmptyTable<RecordList<SpecialMoveEffectSet>>();
    DictionaryTable<SpecialMoveEffect> special_move_effects = EmptyTable<RecordDictionary<SpecialMoveEffect>>();
    DictionaryTable<SpecialMove> special_moves = EmptyTable<RecordDictionary<SpecialMove>>();
};

}  // namespace Ovani::Master
