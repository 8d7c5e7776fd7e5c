// The lookups of the quest, story, enemy, charm, item, special-box, constant, rank, mission,
// login-bonus and quest-reward tables. A table is immutable once parsed (a later parse puts a
// new container in place), so a scan gathers its rows at the call: walking the result again
// shows the same rows as filtering the same container again would.
#include <algorithm>
#include <string>

#include "data/master/HomeRecords.h"
#include "data/master/MasterDataManager.h"
#include "data/master/MasterLookupSupport.h"
#include "data/master/QuestRecords.h"
#include "data/master/RewardRecords.h"
#include "data/master/ShopRecords.h"
#include "data/master/StoryRecords.h"

namespace Ovani::Master {

namespace {

// Takes the rows by value, so the sort reorders its own list of handles and leaves the table
// alone. Rows that compare equal keep their incoming order: Part values 2, 1 (first), 1 (second)
// come out as 1 (first), 1 (second), 2. less must be a strict ordering, as std::stable_sort
// requires; a "<=" would break it.
template <class T, class Less>
RecordList<T> StableSorted(RecordList<T> rows, Less less) {
    // The handles are dereferenced without a null check. Decoding drops nil elements, so rows
    // gathered from a parsed table point at a record.
    std::stable_sort(rows.begin(), rows.end(), [&](const Rec<T>& a, const Rec<T>& b) { return less(*a, *b); });
    return rows;
}

// Wraps a freshly built list in the shared, read-only form the list tables use. The result is not
// null even without rows: it then points at an empty list, which GetConsumeItemSetList relies on.
template <class T>
ListTable<T> Shared(RecordList<T> rows) {
    return std::make_shared<const RecordList<T>>(std::move(rows));
}

}  // namespace

// ----- quests, waves and stages -----

RecordList<QuestWave> MasterDataManager::GetQuestWaveList(uint32_t questId) const {
    // quest_waves is keyed by the wave's own Id, so the waves of one quest take a scan on QuestId.
    // No sort is applied to the result.
    return Where<QuestWave>(*tables_.quest_waves, [&](const QuestWave& w) { return w.QuestId == questId; });
}
// Counts without building a list. The test is the one in GetQuestWaveList, and the two must change
// together for the count to match that list's size.
size_t MasterDataManager::CountQuestWaves(uint32_t questId) const {
    return CountWhere<QuestWave>(*tables_.quest_waves, [&](const QuestWave& w) { return w.QuestId == questId; });
}
Rec<QuestWave> MasterDataManager::GetQuestWave(uint32_t waveId) const {
    OVANI_KEYED(quest_waves, "QuestWave", waveId);
}
// One row despite the plural name: the table is keyed by QuestWaveId, and parsing throws when two
// rows name the same wave.
Rec<QuestWaveRoute> MasterDataManager::GetQuestWaveRoutes(uint32_t waveId) const {
    OVANI_KEYED(quest_wave_routes, "QuestWaveRoute", waveId);
}
// The key is the quest id itself. Find is given no table name, so a quest without a setting simply
// yields an empty handle, and the caller has to test for it.
Rec<QuestOpeningSetting> MasterDataManager::GetQuestOpeningSetting(uint32_t questId) const {
    return Find(*tables_.quest_opening_settings, questId);
}
Rec<QuestOpeningPartyPattern> MasterDataManager::GetQuestOpeningPartyPattern(uint32_t id) const {
    OVANI_KEYED(quest_opening_party_patterns, "QuestOpeningPartyPattern", id);
}
Rec<QuestOpeningTalkPattern> MasterDataManager::GetQuestOpeningTalkPattern(uint32_t id) const {
    OVANI_KEYED(quest_opening_talk_patterns, "QuestOpeningTalkPattern", id);
}
Rec<FieldSetting> MasterDataManager::GetFieldSetting(uint32_t id) const {
    OVANI_KEYED(field_settings, "FieldSetting", id);
}
Rec<FieldItemSetting> MasterDataManager::GetFieldItemSetting(uint32_t id) const {
    OVANI_KEYED(field_item_settings, "FieldItemSetting", id);
}
Rec<BackWallDamageSetting> MasterDataManager::GetBackWallDamageSetting(uint32_t id) const {
    OVANI_KEYED(back_wall_damage_settings, "BackWallDamageSetting", id);
}
Rec<SupportItem> MasterDataManager::GetSupportItem(uint32_t supportItemId) const {
    OVANI_KEYED(support_items, "SupportItem", supportItemId);
}
// Filters on PatternId, not on the row key Id, so several support items can belong to one pattern.
RecordList<QuestSupportItem> MasterDataManager::GetQuestSupportItemList(uint32_t patternID) const {
    return Where<QuestSupportItem>(*tables_.quest_support_items,
                                   [&](const QuestSupportItem& s) { return s.PatternId == patternID; });
}
Rec<QuestDetail> MasterDataManager::GetQuestDetail(uint32_t questDetailId) const {
    OVANI_KEYED(quest_details, "QuestDetail", questDetailId);
}
Rec<GimmickDetail> MasterDataManager::GetGimmickDetail(uint32_t gimmickId) const {
    OVANI_KEYED(gimmick_details, "GimmickDetail", gimmickId);
}
// The container keeps the order received, which need not follow the ids, hence the sort. Ids are
// unique here, so the result has exactly one possible order.
RecordList<GimmickDetail> MasterDataManager::GetAllGimmmickDetail() const {
    return StableSorted(Where<GimmickDetail>(*tables_.gimmick_details, [](const GimmickDetail&) { return true; }),
                        [](const GimmickDetail& a, const GimmickDetail& b) { return a.Id < b.Id; });
}
// The table is keyed by the row's Id and searched with a quest id, so a precondition is found only
// when its Id equals that of the quest.
Rec<QuestClearPreCondition> MasterDataManager::GetQuestClearPreCondition(uint32_t questId) const {
    return Find(*tables_.quest_clear_pre_conditions, questId);
}

// ----- story -----

RecordList<StoryPart> MasterDataManager::GetStoryPartList() const {
    // Ordered by the Part number rather than by Id; parts with the same number stay in table
    // order.
    return StableSorted(Where<StoryPart>(*tables_.story_parts, [](const StoryPart&) { return true; }),
                        [](const StoryPart& a, const StoryPart& b) { return a.Part < b.Part; });
}
Rec<StoryPart> MasterDataManager::GetStoryPart(uint32_t partID) const { return Find(*tables_.story_parts, partID); }
// Parsing enforces unique Ids but not unique ChapterGroupIds, so should two parts name the same
// group, only one of them is returned. GetStoryChapterForSectionGroupId works the same way one
// level down.
Rec<StoryPart> MasterDataManager::GetStoryPartForChapterGroupId(uint32_t chapterGroupId) const {
    return First<StoryPart>(*tables_.story_parts, [&](const StoryPart& p) { return p.ChapterGroupId == chapterGroupId; });
}
Rec<StoryChapter> MasterDataManager::GetStoryChapter(uint32_t chapterID) const {
    return Find(*tables_.story_chapters, chapterID);
}
Rec<StoryChapter> MasterDataManager::GetStoryChapterForSectionGroupId(uint32_t sectionGroupId) const {
    return First<StoryChapter>(*tables_.story_chapters,
                               [&](const StoryChapter& c) { return c.SectionGroupId == sectionGroupId; });
}
// groupID is matched against the chapter's own GroupId. SectionGroupId, which
// GetStoryChapterForSectionGroupId searches, is a different field that points on to the chapter's
// sections.
RecordList<StoryChapter> MasterDataManager::GetStoryChapterList(uint32_t groupID) const {
    return StableSorted(
        Where<StoryChapter>(*tables_.story_chapters, [&](const StoryChapter& c) { return c.GroupId == groupID; }),
        [](const StoryChapter& a, const StoryChapter& b) { return a.Chapter < b.Chapter; });
}
// Takes a section group id, not a chapter id. A group with no matching sections, or an unknown
// one, gives 0.
int32_t MasterDataManager::GetChapterQuestCount(uint32_t sectionGroupId) const {
    int32_t count = 0;
    for (const auto& [id, section] : *tables_.story_sections) {
        // Sections of another StoryQuestType are left out, so the count can be smaller than the
        // size of GetStorySectionList for the same group: five sections, three of them of type
        // Quest, give 3.
        if (section->GroupId == sectionGroupId && section->StoryQuestType == StoryQuestType::Quest) ++count;
    }
    return count;
}
Rec<StorySection> MasterDataManager::GetStorySection(uint32_t storySectionId) const {
    return Find(*tables_.story_sections, storySectionId);
}
// Sections are ordered by Id, whereas parts and chapters are ordered by a number field of their
// own.
RecordList<StorySection> MasterDataManager::GetStorySectionList(uint32_t groupID) const {
    return StableSorted(
        Where<StorySection>(*tables_.story_sections, [&](const StorySection& s) { return s.GroupId == groupID; }),
        [](const StorySection& a, const StorySection& b) { return a.Id < b.Id; });
}
Rec<Scenario> MasterDataManager::GetScenario(uint32_t storyQuestId) const {
    return Find(*tables_.scenarios, storyQuestId);
}
// Covers the scenarios of the whole table, not of one chapter. Where two share an Episode number,
// the stable sort keeps them in table order, so the result is the same on each call.
RecordList<Scenario> MasterDataManager::GetScenarios() const {
    return StableSorted(Where<Scenario>(*tables_.scenarios, [](const Scenario&) { return true; }),
                        [](const Scenario& a, const Scenario& b) { return a.Episode < b.Episode; });
}
// A set is made of all rows that share the ItemSetId, so the answer is a list; an unknown id gives
// an empty one. GetChapterCompleteRewardList follows the same rule.
RecordList<ScenarioFirstClearRewardItemSet> MasterDataManager::GetScenarioFirstClearRewardList(
    uint32_t firstClearRewardItemSetId) const {
    return Where<ScenarioFirstClearRewardItemSet>(
        *tables_.scenario_first_clear_reward_item_sets,
        [&](const ScenarioFirstClearRewardItemSet& r) { return r.ItemSetId == firstClearRewardItemSetId; });
}
RecordList<ChapterCompleteRewardItemSet> MasterDataManager::GetChapterCompleteRewardList(
    uint32_t chapterCompleteRewardItemSetId) const {
    return Where<ChapterCompleteRewardItemSet>(
        *tables_.chapter_complete_reward_item_sets,
        [&](const ChapterCompleteRewardItemSet& r) { return r.ItemSetId == chapterCompleteRewardItemSetId; });
}

// ----- enemies -----

Rec<Enemy> MasterDataManager::GetEnemy(uint32_t objectID) const { OVANI_KEYED(enemies, "Enemy", objectID); }
Rec<EnemyParameter> MasterDataManager::GetEnemyParameter(uint32_t enemyParameterID) const {
    OVANI_KEYED(enemy_parameters, "EnemyParameter", enemyParameterID);
}
Rec<EnemyObstacle> MasterDataManager::GetEnemyObstacle(uint32_t enemyObstacleID) const {
    // The message names the table "EnemyObstacler"; log readers search for that text.
    OVANI_KEYED(enemy_obstacles, "EnemyObstacler", enemyObstacleID);
}
Rec<EnemyTurnSkill> MasterDataManager::GetEnemyTurnSkill(uint32_t enemyTurnSkillID) const {
    OVANI_KEYED(enemy_turn_skills, "EnemyTurnSkill", enemyTurnSkillID);
}
Rec<EnemyTurnSkillInfo> MasterDataManager::GetEnemyTurnSkillInfo(uint32_t enemySkillID) const {
    // Written out by hand because the miss is logged with its own text. A hit returns here, before
    // any message is put together.
    if (auto found = Find(*tables_.enemy_turn_skill_infos, enemySkillID)) return found;
    // Leaves before the message string is built when error lines are not being logged. The caller
    // gets null either way; only the log line differs.
    if (!Engine::LogReaches(Engine::LogType::Error)) return nullptr;
    Engine::Debug::LogError("[Master] 対応するEnemyTurnSkillInfoがありません enemyTurnSkillID: " +
                            std::to_string(enemySkillID));
    return nullptr;
}
Rec<EnemyType> MasterDataManager::GetEnemyType(uint32_t getEnemyType) const {
    OVANI_KEYED(enemy_types, "EnemyType", getEnemyType);
}

// ----- charms -----

Rec<Charm> MasterDataManager::GetCharm(uint32_t id) const { OVANI_KEYED(charms, "Charm", id); }
ListTable<CharmAbilitySet> MasterDataManager::GetCharmAbilitySets(uint32_t charmId) const {
    OVANI_INDEXED(inner_CharmId_CharmAbilitySets, "CharmAbilitySets", charmId);
}
// Keyed by Rarity, so the argument is the charm's rarity and not a charm id.
Rec<CharmGrade> MasterDataManager::GetCharmGrade(uint32_t charmRarity) const {
    OVANI_KEYED(charm_grades, "CharmGrade", charmRarity);
}
Rec<CharmSellTrade> MasterDataManager::GetCharmSellTrade(uint32_t sellTradeId) const {
    OVANI_KEYED(charm_sell_trades, "CharmSellTrade", sellTradeId);
}
ListTable<CharmSellTradeItemSet> MasterDataManager::GetCharmSellTradeItemSets(uint32_t sellTradeItemSetId) const {
    OVANI_INDEXED(inner_itemSetId_CharmSellTradeItemSets, "CharmSellTradeItemSets", sellTradeItemSetId);
}
ListTable<CharmAddGradeTrade> MasterDataManager::GetCharmAddGradeTrades(uint32_t groupId) const {
    OVANI_INDEXED(inner_GroupId_CharmAddGradeTrades, "CharmAddGradeTrades", groupId);
}
// Keyed by ItemSetId, so one set is exactly one row. The sell-trade item sets above are a list
// table instead, where several rows may share a set id.
Rec<CharmAddGradeCostItemSet> MasterDataManager::GetCharmAddGradeCostItemSet(uint32_t itemSetId) const {
    OVANI_KEYED(charm_add_grade_cost_item_sets, "CharmAddGradeCostItemSet", itemSetId);
}

// ----- items and the special box -----

Rec<Item> MasterDataManager::GetItem(ItemCategory itemCategory, uint32_t itemiId) const {
    // Item ids are looked up within a category, so both parts are needed to name an item: the same
    // id under two categories can be two different items. An unknown category ends the search with
    // null before the second lookup dereferences it.
    auto category = Find(indices_.inner_itemCategory_itemId_item, itemCategory);
    return category ? Find(*category, itemiId) : nullptr;
}
Rec<SpecialBox> MasterDataManager::GetSpecialBox(uint32_t specialBoxId) const {
    return Find(*tables_.special_boxes, specialBoxId);
}
// Highest Rarity first: the comparison is reversed, so rarities 1, 3, 2 come out as 3, 2, 1. Boxes
// of equal rarity keep table order.
RecordList<SpecialBox> MasterDataManager::GetSpecialBoxGroupArray(uint32_t groupId) const {
    return StableSorted(Where<SpecialBox>(*tables_.special_boxes, [&](const SpecialBox& b) { return b.GroupId == groupId; }),
                        [](const SpecialBox& a, const SpecialBox& b) { return a.Rarity > b.Rarity; });
}
RecordList<SpecialBoxItemGroup> MasterDataManager::GetSpecialBoxItemGroups(uint32_t specialBoxId) const {
    return Where<SpecialBoxItemGroup>(*tables_.special_box_item_groups,
                                      [&](const SpecialBoxItemGroup& g) { return g.SpecialBoxId == specialBoxId; });
}
RecordList<SpecialBoxItem> MasterDataManager::GetSpecialBoxItem(uint32_t specialBoxItemGroupId) const {
    return Where<SpecialBoxItem>(*tables_.special_box_items,
                                 [&](const SpecialBoxItem& i) { return i.ItemGroupId == specialBoxItemGroupId; });
}
// Walks the box's item groups and lists the items of each, in group order. An unknown box has no
// groups and gives an empty list. Each group costs a scan of the item table and each item a search
// of the list so far, so callers are better off keeping the result than asking again every frame.
RecordList<SpecialBoxItem> MasterDataManager::SpecialBoxItemLotteryItemList(uint32_t specialBoxId) const {
    RecordList<SpecialBoxItem> list;
    for (const auto& group : GetSpecialBoxItemGroups(specialBoxId)) {
        for (const auto& item : GetSpecialBoxItem(group->Id)) {
            // Two rows are the same item when both category and item id match; other fields are
            // not compared. The first row seen stays: with groups holding A, B and then B, C, the
            // list is A, B, C, and B is the row from the first group.
            bool listed = std::any_of(list.begin(), list.end(), [&](const Rec<SpecialBoxItem>& seen) {
                return seen->ItemCategory == item->ItemCategory && seen->ItemId == item->ItemId;
            });
            if (!listed) list.push_back(item);
        }
    }
    return list;
}

// ----- constants, ranks, titles, missions, login bonuses, stamina items -----

Rec<CommonConstant> MasterDataManager::GetCommonConstant(const std::string& keyName) const {
    return Find(*tables_.common_constants, keyName);
}
// Returns the key of a rank row, not a position in the table. The search runs from the last row
// back and stops at the first threshold reached, so it depends on the rows arriving in ascending
// PlayerRankExp. With ranks 1, 2, 3 at 0, 100 and 300, an experience of 150 fails 300, passes 100
// and gives 2; exactly 300 gives 3.
uint32_t MasterDataManager::GetPlayerRankIndex(uint64_t playerExp) const {
    const auto& ranks = *tables_.player_ranks;
    // Without this, an empty table would reach ranks.begin()->first below, which has no element to
    // read.
    if (ranks.empty()) return 0;
    for (auto it = ranks.values_container().rbegin(); it != ranks.values_container().rend(); ++it) {
        if (it->second->PlayerRankExp <= playerExp) return it->first;
    }
    // Below every threshold: the player has at least the first rank.
    return ranks.begin()->first;
}
// The key of the last row received, not the greatest key found by comparison, so it rests on the
// same ascending order as GetPlayerRankIndex. An empty table gives 0.
uint32_t MasterDataManager::MaxPlayerRank() const {
    const auto& ranks = *tables_.player_ranks;
    return ranks.empty() ? 0 : ranks.values_container().back().first;
}
Rec<PlayerRank> MasterDataManager::GetPlayerRank(uint32_t playerRankId) const {
    OVANI_KEYED(player_ranks, "PlayerRank", playerRankId);
}
Rec<ProfileTitle> MasterDataManager::GetProfileTitle(uint32_t profileTitleId) const {
    return Find(*tables_.profile_titles, profileTitleId);
}
// Titles come in table order; a caller that shows them in another order has to sort its own copy.
RecordList<ProfileTitle> MasterDataManager::GetAllProfileTitles() const {
    return Where<ProfileTitle>(*tables_.profile_titles, [](const ProfileTitle&) { return true; });
}
Rec<Mission> MasterDataManager::GetMission(uint32_t missionId) const { return Find(*tables_.missions, missionId); }
Rec<LoginBonus> MasterDataManager::GetLoginBonus(uint32_t loginBonusId) const {
    return Find(*tables_.login_bonuses, loginBonusId);
}
// Takes the id of the login bonus and returns its items unsorted. GetLoginBonusItem below takes
// the id of a single item row instead.
RecordList<LoginBonusItem> MasterDataManager::GetLoginBonusItems(uint32_t loginBonusId) const {
    return Where<LoginBonusItem>(*tables_.login_bonus_items,
                                 [&](const LoginBonusItem& i) { return i.LoginBonusId == loginBonusId; });
}
Rec<LoginBonusItem> MasterDataManager::GetLoginBonusItem(uint32_t loginBonusItemId) const {
    return Find(*tables_.login_bonus_items, loginBonusItemId);
}
Rec<StaminaRecoveryItem> MasterDataManager::GetStaminaRecoveryItem(uint32_t id) const {
    OVANI_KEYED(stamina_recovery_item, "StaminaRecoveryItem", id);
}

// ----- quest rewards and costs -----

Rec<QuestClearTimeReward> MasterDataManager::GetQuestClearTimeReward(uint32_t timeRewardId) const {
    OVANI_KEYED(quest_clear_time_rewards, "QuestClearTimeReward", timeRewardId);
}
ListTable<QuestFirstClearRewardItemSet> MasterDataManager::GetQuestFirstClearRewardList(
    uint32_t questFirstClearRewardItemSetId) const {
    // Spelled out rather than left to OVANI_INDEXED, with the table and the argument name given to
    // Miss as explicit text.
    if (auto found = Find(indices_.inner_ItemSetId_QuestFirstClearRewardItems, questFirstClearRewardItemSetId)) return found;
    return Miss("QuestFirstClearRewardList", "questFirstClearRewardItemSetId",
                                              questFirstClearRewardItemSetId);
}
ListTable<QuestBonusRewardLottery> MasterDataManager::GetQuestBonusRewardLotteries(uint32_t groupdId) const {
    OVANI_INDEXED(inner_GroupId_QuestBonusRewardLottery, "QuestBonusRewardLotteries", groupdId);
}
// An unknown id gives an empty list here, not a null pointer, so the result can be walked without
// a test.
ListTable<QuestConsumeItemSet> MasterDataManager::GetConsumeItemSetList(uint32_t consumeItemSetId) const {
    // The table handle is passed along with the id, and the filter is handed over as a callback
    // that builds the rows for that id. The callback captures by reference, so it must not be kept
    // beyond this call.
    const auto& rows = consumeItemSetsById_.Get(tables_.quest_consume_item_sets, consumeItemSetId, [&] {
        return Shared(Where<QuestConsumeItemSet>(
            *tables_.quest_consume_item_sets, [&](const QuestConsumeItemSet& r) { return r.ItemSetId == consumeItemSetId; }));
    });
    // Miss is called for its effect alone and its result is dropped. The check sits outside the
    // builder, so it runs on every call for an id without rows, not just when the list is built.
    if (rows->empty()) Miss("ConsumeItemSetList", "consumeItemSetId", consumeItemSetId);
    return rows;
}
// As with the preconditions, the row's Id is compared with the quest id directly; the group
// variant below does so with the group id.
Rec<QuestMainRewardIcon> MasterDataManager::GetQuestMainRewardIcon(uint32_t questId) const {
    return Find(*tables_.quest_main_reward_icon, questId);
}
Rec<QuestGroupMainRewardIcon> MasterDataManager::GetQuestGroupMainRewardIcon(uint32_t groupId) const {
    return Find(*tables_.quest_group_main_reward_icon, groupId);
}
// The table is a list, so several rows may carry the same ItemSetId, yet a single one is returned.
// The other reward sets in this section return their whole list.
Rec<QuestGroupSRankCompleteRewardItemSet> MasterDataManager::GetQuestGroupSRankCompleteRewardItemSet(
    uint32_t sRankCompleteRewardItemSetId) const {
    return First<QuestGroupSRankCompleteRewardItemSet>(
        *tables_.quest_group_s_rank_complete_reward_item_set,
        [&](const QuestGroupSRankCompleteRewardItemSet& r) { return r.ItemSetId == sRankCompleteRewardItemSetId; });
}

}  // namespace Ovani::Master

#undef OVANI_KEYED
#undef OVANI_INDEXED
