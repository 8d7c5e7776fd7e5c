#include "data/master/MasterIndices.h"
#include "data/master/CardRecords.h"
#include "data/master/CharmRecords.h"
#include "data/master/RewardRecords.h"
#include "data/master/ShopRecords.h"
#include "data/master/SkillRecords.h"

#include <algorithm>

namespace Ovani::Master {

namespace {

// The place of each row's group in an index, the groups in the order of their first row, and
// how many rows each group takes. The index gets its keys here, each with no container yet.
// `accept` decides which rows take part (a row it refuses gets the group kNone).
constexpr uint32_t kNone = UINT32_MAX;

template <class V, class K, class Rows, class KeyOf, class Accept>
std::vector<uint32_t> PlaceRows(IndexMap<V, K>& index, const Rows& rows, KeyOf keyOf, Accept accept,
                                std::vector<uint32_t>& sizes) {
    index.clear();
    sizes.clear();
    std::vector<uint32_t> group(rows.size(), kNone);
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!accept(*rows[i])) continue;
        const auto [it, added] = index.try_emplace(keyOf(*rows[i]), nullptr);
        const auto g = static_cast<uint32_t>(it - index.begin());
        if (added) sizes.push_back(0);
        ++sizes[g];
        group[i] = g;
    }
    return group;
}

// One container per group, all in one block, each sized for its rows and handed to the index
// under its key; the containers are new in every build.
template <class V, class K>
std::vector<V>& MakeGroups(IndexMap<V, K>& index, const std::vector<uint32_t>& sizes) {
    auto block = std::make_shared<std::vector<V>>(sizes.size());
    for (size_t g = 0; g < sizes.size(); ++g) {
        (*block)[g].reserve(sizes[g]);
        index.nth(g).value() = std::shared_ptr<V>(block, &(*block)[g]);
    }
    return *block;
}

template <class Row>
bool Every(const Row&) {
    return true;
}

// Every row of its key, in table order.
template <class T, class KeyOf>
void GroupList(IndexMap<RecordList<T>>& index, const RecordList<T>& rows, KeyOf keyOf) {
    std::vector<uint32_t> sizes;
    const auto group = PlaceRows(index, rows, keyOf, Every<T>, sizes);
    auto& lists = MakeGroups(index, sizes);
    for (size_t i = 0; i < rows.size(); ++i) lists[group[i]].push_back(rows[i]);
}

// The joined records of each key's rows; a key whose every row dangles keeps an empty list.
template <class Row, class Target, class KeyOf, class TargetOf>
void JoinList(IndexMap<RecordList<Target>>& index, const RecordList<Row>& rows, const RecordDictionary<Target>& targets,
              KeyOf keyOf, TargetOf targetOf) {
    std::vector<uint32_t> sizes;
    const auto group = PlaceRows(index, rows, keyOf, Every<Row>, sizes);
    auto& lists = MakeGroups(index, sizes);
    for (size_t i = 0; i < rows.size(); ++i) {
        auto it = targets.find(targetOf(*rows[i]));
        if (it != targets.end()) lists[group[i]].push_back(it->second);
    }
}

// The first row of each pair of keys.
template <class T, class K, class OuterOf, class InnerOf>
void FirstRowWins(IndexMap<RecordDictionary<T>, K>& index, const RecordList<T>& rows, OuterOf outerOf, InnerOf innerOf) {
    std::vector<uint32_t> sizes;
    const auto group = PlaceRows(index, rows, outerOf, Every<T>, sizes);
    auto& maps = MakeGroups(index, sizes);
    for (size_t i = 0; i < rows.size(); ++i) maps[group[i]].emplace(innerOf(*rows[i]), rows[i]);
}

void SkillSetPair(MasterIndices& x, const MasterTables& t) {
    // A row whose special move is missing takes no part at all: it makes no key in either index.
    std::vector<uint32_t> sizes;
    const RecordList<PlayerSkillSet>& rows = *t.player_skill_sets;
    std::vector<Rec<SpecialMove>> moves(rows.size());
    const auto group = PlaceRows(
        x.inner_card_skillLevel_specialMoves, rows, [](const PlayerSkillSet& r) { return r.CardId; },
        [&, i = size_t{0}](const PlayerSkillSet& r) mutable {
            auto move = t.special_moves->find(r.SpecialMoveId);
            if (move != t.special_moves->end()) moves[i] = move->second;
            return moves[i++] != nullptr;
        },
        sizes);
    auto& levelMoves = MakeGroups(x.inner_card_skillLevel_specialMoves, sizes);
    // Both indices have the same cards in the same order: a card's first row that takes part is
    // never a repeat.
    x.inner_card_skillLevel_playerSkill.clear();
    x.inner_card_skillLevel_playerSkill.reserve(x.inner_card_skillLevel_specialMoves.size());
    for (const auto& [card, levels] : x.inner_card_skillLevel_specialMoves) {
        x.inner_card_skillLevel_playerSkill.try_emplace(card, nullptr);
    }
    auto& levelSkills = MakeGroups(x.inner_card_skillLevel_playerSkill, sizes);
    // The arrays of one build in one block too.
    auto arrays = std::make_shared<std::vector<RecordList<PlayerSkill>>>();
    arrays->reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        if (group[i] == kNone) continue;
        const PlayerSkillSet& row = *rows[i];
        if (!levelMoves[group[i]].emplace(row.SkillLevel, moves[i]).second) continue;
        RecordList<PlayerSkill>& skills = arrays->emplace_back();
        skills.reserve(2);
        for (uint32_t id : {row.Skill1Id, row.Skill2Id}) {
            if (id == 0) continue;
            auto skill = t.player_skills->find(id);
            if (skill != t.player_skills->end()) skills.push_back(skill->second);
        }
        levelSkills[group[i]].emplace(row.SkillLevel, std::shared_ptr<RecordList<PlayerSkill>>(arrays, &skills));
    }
}

// Smaller grades first; the values are compared, never their difference, which overflows for
// grades 2^31 or more apart. Equal grades keep their table order.
template <class T>
void SortByGrade(IndexMap<RecordList<T>>& index) {
    for (auto& [key, list] : index) {
        std::stable_sort(list->begin(), list->end(), [](const Rec<T>& a, const Rec<T>& b) { return a->Grade < b->Grade; });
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
    card_rarity_sorted_levels.clear();
    card_rarity_sorted_levels.reserve(inner_card_rarity_levels.size());
    for (const auto& [rarity, levels] : inner_card_rarity_levels) {
        auto sorted = std::make_shared<RecordList<CardLevel>>();
        sorted->reserve(levels->size());
        for (const auto& entry : *levels) sorted->push_back(entry.second);
        // The level is the inner key: no two rows tie.
        std::sort(sorted->begin(), sorted->end(), [](const Rec<CardLevel>& a, const Rec<CardLevel>& b) {
            return a->Level < b->Level;
        });
        card_rarity_sorted_levels.emplace(rarity, std::move(sorted));
    }
}

}  // namespace Ovani::Master
