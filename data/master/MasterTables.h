#pragma once
// The containers of the master tables. A record is made once, by the parse, and shared from
// then on; a table is replaced as a whole by its next parse, so a container or record handed
// out earlier keeps showing the rows it had. Keyed tables enumerate in the order the rows came.
// The records are only named here: a file that reads their fields includes their family.
// The records of one parse share one block of memory: a record handed out keeps its table's
// block alive until the last of them is let go.
#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/master/MasterEnums.h"
#include "data/master/MasterRecordsFwd.h"

namespace Ovani::Master {

template <class T>
using Rec = std::shared_ptr<const T>;
template <class T>
using RecordList = std::vector<Rec<T>>;
// Keyed containers in insertion order over one contiguous array of their entries (they are built
// once and only read, so the array never has to keep its addresses as a deque would).
template <class K, class V>
using OrderedMap = tsl::ordered_map<K, V, std::hash<K>, std::equal_to<K>, std::allocator<std::pair<K, V>>,
                                    std::vector<std::pair<K, V>>>;
template <class T, class K = uint32_t>
using RecordDictionary = OrderedMap<K, Rec<T>>;

template <class T>
using ListTable = std::shared_ptr<const RecordList<T>>;
template <class T, class K = uint32_t>
using DictionaryTable = std::shared_ptr<const RecordDictionary<T, K>>;

// An empty table of either kind, shared by every table that has not been parsed yet. Made in
// MasterTables.cpp for each table's container, so that the tables' defaults below instantiate
// no container in the files that include this header.
template <class C>
std::shared_ptr<const C> EmptyTable();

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

    // Quests, stories, enemies, charms, items, constants, missions, login bonuses and rewards.
    DictionaryTable<CommonConstant, std::string> common_constants = EmptyTable<RecordDictionary<CommonConstant, std::string>>();
    DictionaryTable<EnemyObstacle> enemy_obstacles = EmptyTable<RecordDictionary<EnemyObstacle>>();
    DictionaryTable<EnemyParameter> enemy_parameters = EmptyTable<RecordDictionary<EnemyParameter>>();
    DictionaryTable<EnemyTurnSkill> enemy_turn_skills = EmptyTable<RecordDictionary<EnemyTurnSkill>>();
    DictionaryTable<EnemyTurnSkillInfo> enemy_turn_skill_infos = EmptyTable<RecordDictionary<EnemyTurnSkillInfo>>();
    DictionaryTable<Enemy> enemies = EmptyTable<RecordDictionary<Enemy>>();
    DictionaryTable<EnemyType> enemy_types = EmptyTable<RecordDictionary<EnemyType>>();
    DictionaryTable<GimmickDetail> gimmick_details = EmptyTable<RecordDictionary<GimmickDetail>>();
    ListTable<Item> items = EmptyTable<RecordList<Item>>();
    DictionaryTable<LoginBonus> login_bonuses = EmptyTable<RecordDictionary<LoginBonus>>();
    DictionaryTable<LoginBonusItem> login_bonus_items = EmptyTable<RecordDictionary<LoginBonusItem>>();
    DictionaryTable<Mission> missions = EmptyTable<RecordDictionary<Mission>>();
    DictionaryTable<PlayerRank> player_ranks = EmptyTable<RecordDictionary<PlayerRank>>();
    ListTable<QuestBonusRewardLottery> quest_bonus_reward_lotteries = EmptyTable<RecordList<QuestBonusRewardLottery>>();
    DictionaryTable<QuestClearPreCondition> quest_clear_pre_conditions = EmptyTable<RecordDictionary<QuestClearPreCondition>>();
    DictionaryTable<QuestClearTimeReward> quest_clear_time_rewards = EmptyTable<RecordDictionary<QuestClearTimeReward>>();
    ListTable<QuestFirstClearRewardItemSet> quest_first_clear_reward_item_sets = EmptyTable<RecordList<QuestFirstClearRewardItemSet>>();
    ListTable<QuestGroupSRankCompleteRewardItemSet> quest_group_s_rank_complete_reward_item_set = EmptyTable<RecordList<QuestGroupSRankCompleteRewardItemSet>>();
    DictionaryTable<QuestRewardBase> quest_reward_bases = EmptyTable<RecordDictionary<QuestRewardBase>>();
    DictionaryTable<QuestWaveRoute> quest_wave_routes = EmptyTable<RecordDictionary<QuestWaveRoute>>();
    DictionaryTable<QuestWave> quest_waves = EmptyTable<RecordDictionary<QuestWave>>();
    DictionaryTable<QuestSupportItem> quest_support_items = EmptyTable<RecordDictionary<QuestSupportItem>>();
    DictionaryTable<QuestDetail> quest_details = EmptyTable<RecordDictionary<QuestDetail>>();
    DictionaryTable<SpecialBoxItemGroup> special_box_item_groups = EmptyTable<RecordDictionary<SpecialBoxItemGroup>>();
    DictionaryTable<SpecialBoxItem> special_box_items = EmptyTable<RecordDictionary<SpecialBoxItem>>();
    DictionaryTable<SpecialBox> special_boxes = EmptyTable<RecordDictionary<SpecialBox>>();
    DictionaryTable<StoryChapter> story_chapters = EmptyTable<RecordDictionary<StoryChapter>>();
    ListTable<ScenarioFirstClearRewardItemSet> scenario_first_clear_reward_item_sets = EmptyTable<RecordList<ScenarioFirstClearRewardItemSet>>();
    DictionaryTable<StoryPart> story_parts = EmptyTable<RecordDictionary<StoryPart>>();
    DictionaryTable<StorySection> story_sections = EmptyTable<RecordDictionary<StorySection>>();
    DictionaryTable<Scenario> scenarios = EmptyTable<RecordDictionary<Scenario>>();
    ListTable<ChapterCompleteRewardItemSet> chapter_complete_reward_item_sets = EmptyTable<RecordList<ChapterCompleteRewardItemSet>>();
    DictionaryTable<Charm> charms = EmptyTable<RecordDictionary<Charm>>();
    ListTable<CharmAbilitySet> charm_ability_sets = EmptyTable<RecordList<CharmAbilitySet>>();
    ListTable<CharmAddGradeTrade> charm_add_grade_trades = EmptyTable<RecordList<CharmAddGradeTrade>>();
    DictionaryTable<CharmAddGradeCostItemSet> charm_add_grade_cost_item_sets = EmptyTable<RecordDictionary<CharmAddGradeCostItemSet>>();
    DictionaryTable<CharmGrade> charm_grades = EmptyTable<RecordDictionary<CharmGrade>>();
    DictionaryTable<CharmSellTrade> charm_sell_trades = EmptyTable<RecordDictionary<CharmSellTrade>>();
    ListTable<CharmSellTradeItemSet> charm_sell_trade_item_sets = EmptyTable<RecordList<CharmSellTradeItemSet>>();
    DictionaryTable<SupportItem> support_items = EmptyTable<RecordDictionary<SupportItem>>();
    DictionaryTable<StaminaRecoveryItem> stamina_recovery_item = EmptyTable<RecordDictionary<StaminaRecoveryItem>>();
    DictionaryTable<QuestOpeningSetting> quest_opening_settings = EmptyTable<RecordDictionary<QuestOpeningSetting>>();
    DictionaryTable<QuestOpeningPartyPattern> quest_opening_party_patterns = EmptyTable<RecordDictionary<QuestOpeningPartyPattern>>();
    DictionaryTable<QuestOpeningTalkPattern> quest_opening_talk_patterns = EmptyTable<RecordDictionary<QuestOpeningTalkPattern>>();
    ListTable<QuestConsumeItemSet> quest_consume_item_sets = EmptyTable<RecordList<QuestConsumeItemSet>>();
    DictionaryTable<QuestMainRewardIcon> quest_main_reward_icon = EmptyTable<RecordDictionary<QuestMainRewardIcon>>();
    DictionaryTable<QuestGroupMainRewardIcon> quest_group_main_reward_icon = EmptyTable<RecordDictionary<QuestGroupMainRewardIcon>>();
    DictionaryTable<FieldSetting> field_settings = EmptyTable<RecordDictionary<FieldSetting>>();
    DictionaryTable<FieldItemSetting> field_item_settings = EmptyTable<RecordDictionary<FieldItemSetting>>();
    DictionaryTable<BackWallDamageSetting> back_wall_damage_settings = EmptyTable<RecordDictionary<BackWallDamageSetting>>();
    DictionaryTable<ProfileTitle> profile_titles = EmptyTable<RecordDictionary<ProfileTitle>>();
};

}  // namespace Ovani::Master
