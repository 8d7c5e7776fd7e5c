#include "data/master/MasterRegistry.h"

#include <algorithm>
#include <string>

#include "data/master/CardRecords.h"
#include "data/master/CharmRecords.h"
#include "data/master/EnemyRecords.h"
#include "data/master/HomeRecords.h"
#include "data/master/QuestRecords.h"
#include "data/master/RewardRecords.h"
#include "data/master/ShopRecords.h"
#include "data/master/SkillRecords.h"
#include "data/master/StoryRecords.h"
#include "serialization/MsgPackReader.h"
#include "serialization/MsgPackWriter.h"

namespace Ovani::Master {

namespace {

using Bytes = MasterTableInfo::Bytes;

// The records of a record array in the order received; a nil element is dropped and a nil in
// place of the array is an empty table. Bytes after the array are not read. The records live
// side by side in one block, which each record's handle shares.
template <class T>
RecordList<T> DecodeRecords(std::span<const uint8_t> plain) {
    RecordList<T> records;
    Framework::MsgPackReader reader(plain);
    if (reader.IsNil()) return records;
    const auto count = static_cast<size_t>(reader.ReadArrayHeader());  // bounded by the bytes that remain
    // The count is the server's word: trusted for the block only as far as the bytes could hold
    // that many records of a few bytes each; past that the block grows as records come.
    auto block = std::make_shared<std::vector<T>>();
    block->reserve(std::min(count, plain.size() / 4 + 1));
    for (size_t i = 0; i < count; ++i) {
        if (reader.IsNil()) {
            reader.SkipNil();
            continue;
        }
        block->emplace_back().Unpack(reader);
    }
    block->shrink_to_fit();
    records.reserve(block->size());
    for (const T& record : *block) records.emplace_back(block, &record);
    return records;
}

template <class T>
Bytes PackRecords(const RecordList<T>& records) {
    Framework::MsgPackWriter writer;
    writer.WriteArrayHeader(static_cast<int>(records.size()));
    for (const auto& r : records) r->Pack(writer);
    return writer.ToArray();
}

template <class T, ListTable<T> MasterTables::*Field>
std::optional<Bytes> ParseList(MasterTables& tables, std::span<const uint8_t> plain, bool repack) {
    auto list = std::make_shared<RecordList<T>>(DecodeRecords<T>(plain));
    std::optional<Bytes> packed;
    if (repack) packed = PackRecords(*list);
    tables.*Field = std::move(list);
    return packed;
}

template <class K>
std::string KeyText(const K& key) {
    if constexpr (std::is_same_v<K, std::string>) return "\"" + key + "\"";
    else return std::to_string(key);
}

template <class T, class K, K T::*Key, DictionaryTable<T, K> MasterTables::*Field>
std::optional<Bytes> ParseDictionary(MasterTables& tables, std::span<const uint8_t> plain, bool repack) {
    auto records = DecodeRecords<T>(plain);
    auto dictionary = std::make_shared<RecordDictionary<T, K>>();
    dictionary->reserve(records.size());
    for (auto& r : records) {
        const K& key = (*r).*Key;
        if (!dictionary->try_emplace(key, std::move(r)).second) {
            throw MasterDataError("two rows share the key " + KeyText(key));
        }
    }
    std::optional<Bytes> packed;
    if (repack) {
        // The dictionary holds every row in the order received: the same array again.
        Framework::MsgPackWriter writer;
        writer.WriteArrayHeader(static_cast<int>(dictionary->size()));
        for (const auto& [key, r] : *dictionary) r->Pack(writer);
        packed = writer.ToArray();
    }
    tables.*Field = std::move(dictionary);
    return packed;
}

// One line per table. A table this client does not read yet is "later": it is listed so the
// registry stays the server's whole catalogue, and is handled like an unknown name. Building
// one means its record family, its field in MasterTables, and turning its line into a
// LIST or DICT line.
#define LIST(name, T) {#name, TableStatus::Built, &ParseList<T, &MasterTables::name>}
#define DICT(name, T, key) \
    {#name, TableStatus::Built, &ParseDictionary<T, decltype(T::key), &T::key, &MasterTables::name>}
#define LATER(name) {#name, TableStatus::NotYetBuilt, nullptr}
// A table whose field is named apart from the table ("login_bonus_item" fills login_bonus_items).
#define LIST_AS(name, field, T) {#name, TableStatus::Built, &ParseList<T, &MasterTables::field>}
#define DICT_AS(name, field, T, key) \
    {#name, TableStatus::Built, &ParseDictionary<T, decltype(T::key), &T::key, &MasterTables::field>}

const MasterTableInfo kTables[] = {
    LIST(ability_effect_sets, AbilityEffectSet),
    DICT(ability_effects, AbilityEffect, Id),
    LIST(ability_sets, AbilitySet),
    DICT(abilities, Ability, Id),
    DICT(ability_categories, AbilityCategory, Id),
    DICT(ability_filter_categories, AbilityFilterCategory, Id),
    LIST(card_levels, CardLevel),
    DICT(card_max_levels, CardMaxLevel, Rarity),
    DICT(card_grades, CardGrade, Rarity),
    LIST(card_grade_bonuses, CardGradeBonus),
    DICT(cards, Card, Id),
    LIST(card_add_exp_bonuses, CardAddExpBonus),
    LIST(card_add_exp_trades, CardAddExpTrade),
    LIST(card_add_exp_cost_item_sets, CardAddExpCostItemSet),
    LIST(card_add_grade_trades, CardAddGradeTrade),
    DICT(card_add_grade_cost_item_sets, CardAddGradeCostItemSet, ItemSetId),
    LIST(card_skill_level_up_trades, CardSkillLevelUpTrade),
    LIST(card_skill_level_up_cost_item_sets, CardSkillLevelUpCostItemSet),
    DICT(card_sell_trades, CardSellTrade, Id),
    LIST(card_sell_trade_item_sets, CardSellTradeItemSet),
    DICT(common_constants, CommonConstant, Name),
    DICT(enemy_obstacles, EnemyObstacle, Id),
    DICT(enemy_parameters, EnemyParameter, Id),
    DICT(enemy_turn_skills, EnemyTurnSkill, Id),
    DICT(enemy_turn_skill_infos, EnemyTurnSkillInfo, Id),
    DICT(enemies, Enemy, Id),
    DICT(enemy_types, EnemyType, Id),
    DICT(gimmick_details, GimmickDetail, Id),
    LIST(grade_max_rewards, GradeMaxReward),
    LIST(items, Item),
    LIST(kizuna_rewards, KizunaReward),
    LIST(kizuna_seasons, KizunaSeason),
    DICT(login_bonuses, LoginBonus, Id),
    DICT_AS(login_bonus_item, login_bonus_items, LoginBonusItem, Id),
    DICT(missions, Mission, Id),
    DICT(player_ranks, PlayerRank, Id),
    DICT(player_skill_filter_categories, PlayerSkillFilterCategory, Id),
    DICT(player_skill_effect_sets, PlayerSkillEffectSet, Id),
    DICT(player_skill_effects, PlayerSkillEffect, Id),
    LIST(player_skill_sets, PlayerSkillSet),
    DICT(player_skills, PlayerSkill, Id),
    LIST(quest_bonus_reward_lotteries, QuestBonusRewardLottery),
    DICT(quest_clear_pre_conditions, QuestClearPreCondition, Id),
    DICT(player_skill_categories, PlayerSkillCategory, Id),
    DICT(quest_clear_time_rewards, QuestClearTimeReward, Id),
    LIST(quest_first_clear_reward_item_sets, QuestFirstClearRewardItemSet),
    LIST(quest_group_s_rank_complete_reward_item_set, QuestGroupSRankCompleteRewardItemSet),
    DICT(quest_reward_bases, QuestRewardBase, Id),
    DICT(quest_wave_routes, QuestWaveRoute, QuestWaveId),
    DICT(quest_waves, QuestWave, Id),
    DICT(quest_support_items, QuestSupportItem, Id),
    DICT(quest_details, QuestDetail, Id),
    DICT(series, Series, Id),
    DICT(special_box_item_groups, SpecialBoxItemGroup, Id),
    DICT(special_box_items, SpecialBoxItem, Id),
    DICT(special_boxes, SpecialBox, Id),
    LIST(special_move_effect_sets, SpecialMoveEffectSet),
    DICT(special_move_effects, SpecialMoveEffect, Id),
    DICT(special_moves, SpecialMove, Id),
    DICT(story_chapters, StoryChapter, Id),
    LIST(scenario_first_clear_reward_item_sets, ScenarioFirstClearRewardItemSet),
    DICT(story_parts, StoryPart, Id),
    DICT(story_sections, StorySection, Id),
    DICT(scenarios, Scenario, Id),
    LIST(chapter_complete_reward_item_sets, ChapterCompleteRewardItemSet),
    DICT(charms, Charm, Id),
    LIST(charm_ability_sets, CharmAbilitySet),
    LIST(charm_add_grade_trades, CharmAddGradeTrade),
    DICT(charm_add_grade_cost_item_sets, CharmAddGradeCostItemSet, ItemSetId),
    DICT(charm_grades, CharmGrade, Rarity),
    DICT(charm_sell_trades, CharmSellTrade, Id),
    LIST(charm_sell_trade_item_sets, CharmSellTradeItemSet),
    DICT(support_items, SupportItem, Id),
    DICT(stamina_recovery_item, StaminaRecoveryItem, Id),
    DICT(quest_opening_settings, QuestOpeningSetting, QuestId),
    DICT(quest_opening_party_patterns, QuestOpeningPartyPattern, Id),
    DICT(quest_opening_talk_patterns, QuestOpeningTalkPattern, Id),
    LIST(quest_consume_item_sets, QuestConsumeItemSet),
    DICT(quest_main_reward_icon, QuestMainRewardIcon, Id),
    DICT(quest_group_main_reward_icon, QuestGroupMainRewardIcon, Id),
    DICT(field_settings, FieldSetting, Id),
    DICT(field_item_settings, FieldItemSetting, Id),
    DICT(back_wall_damage_settings, BackWallDamageSetting, Id),
    DICT(profile_titles, ProfileTitle, Id),
};

#undef LIST
#undef DICT
#undef LATER
#undef LIST_AS
#undef DICT_AS

}  // namespace

std::span<const MasterTableInfo> MasterRegistry::Tables() { return kTables; }

const MasterTableInfo* MasterRegistry::Find(std::string_view name) {
    for (const MasterTableInfo& t : kTables) {
        if (t.name == name) return t.status == TableStatus::Built ? &t : nullptr;
    }
    return nullptr;
}

}  // namespace Ovani::Master
