// The quest, story, enemy, charm, item, special-box, constant, rank and reward lookups.
#include <gtest/gtest.h>

#include <functional>

#include "MasterTestSupport.h"
#include "data/master/CharmRecords.h"
#include "data/master/EnemyRecords.h"
#include "data/master/HomeRecords.h"
#include "data/master/QuestRecords.h"
#include "data/master/RewardRecords.h"
#include "data/master/ShopRecords.h"
#include "data/master/StoryRecords.h"
#include "engine/core/Debug.h"

namespace {

using namespace Ovani::Master;
using master_test::Array;
using master_test::Ids;
using master_test::Make;


template <class T>
T Row(uint32_t id, std::function<void(T&)> fill = nullptr) {
    return Make<T>([&](T& t) {
        t.Id = id;
        if (fill) fill(t);
    });
}

class MasterTableLookupTest : public master_test::MasterTest {
protected:
    MasterTableLookupTest() {
        Load("quest_waves", Array(Row<QuestWave>(1, [](auto& w) { w.QuestId = 3; }),
                                  Row<QuestWave>(2, [](auto& w) { w.QuestId = 4; }),
                                  Row<QuestWave>(3, [](auto& w) { w.QuestId = 3; })));
        Load("quest_wave_routes", Array(Row<QuestWaveRoute>(5, [](auto& r) { r.QuestWaveId = 9; })));
        Load("quest_opening_settings", Array(Row<QuestOpeningSetting>(1, [](auto& s) { s.QuestId = 40; })));
        Load("gimmick_details", Array(Row<GimmickDetail>(3), Row<GimmickDetail>(1), Row<GimmickDetail>(2)));

        Load("story_chapters", Array(Row<StoryChapter>(10, [](auto& c) { c.GroupId = 1, c.Chapter = 2, c.SectionGroupId = 7; }),
                                     Row<StoryChapter>(11, [](auto& c) { c.GroupId = 1, c.Chapter = 1, c.SectionGroupId = 7; }),
                                     Row<StoryChapter>(12, [](auto& c) { c.GroupId = 1, c.Chapter = 2; })));
        Load("story_sections", Array(Row<StorySection>(30, [](auto& s) { s.GroupId = 5, s.StoryQuestType = StoryQuestType::Quest; }),
                                     Row<StorySection>(20, [](auto& s) { s.GroupId = 5, s.StoryQuestType = StoryQuestType::Story; }),
                                     Row<StorySection>(25, [](auto& s) { s.GroupId = 5, s.StoryQuestType = StoryQuestType::Quest; })));
        Load("scenarios", Array(Row<Scenario>(4, [](auto& s) { s.Episode = 2; }), Row<Scenario>(2, [](auto& s) { s.Episode = 1; }),
                                Row<Scenario>(3, [](auto& s) { s.Episode = 2; })));

        Load("charm_ability_sets", Array(Row<CharmAbilitySet>(1, [](auto& a) { a.CharmId = 8, a.Grade = 5; }),
                                         Row<CharmAbilitySet>(2, [](auto& a) { a.CharmId = 8, a.Grade = 1; }),
                                         Row<CharmAbilitySet>(3, [](auto& a) { a.CharmId = 8, a.Grade = 3; }),
                                         Row<CharmAbilitySet>(4, [](auto& a) { a.CharmId = 8, a.Grade = 1; })));
        Load("charm_add_grade_cost_item_sets", Array(Row<CharmAddGradeCostItemSet>(1, [](auto& c) { c.ItemSetId = 77; })));

        auto item = [](uint32_t id, ItemCategory category, uint32_t itemId) {
            return Row<Item>(id, [&](Item& i) { i.ItemCategory = category, i.ItemId = itemId; });
        };
        Load("items", Array(item(1, ItemCategory::Coin, 0), item(2, ItemCategory::Card, 1001), item(3, ItemCategory::Card, 1001)));
        Load("special_boxes", Array(Row<SpecialBox>(1, [](auto& b) { b.GroupId = 2, b.Rarity = 3; }),
                                    Row<SpecialBox>(2, [](auto& b) { b.GroupId = 2, b.Rarity = 5; }),
                                    Row<SpecialBox>(3, [](auto& b) { b.GroupId = 2, b.Rarity = 3; }),
                                    Row<SpecialBox>(4, [](auto& b) { b.GroupId = 9, b.Rarity = 1; })));
        Load("special_box_item_groups", Array(Row<SpecialBoxItemGroup>(10, [](auto& g) { g.SpecialBoxId = 1; }),
                                              Row<SpecialBoxItemGroup>(11, [](auto& g) { g.SpecialBoxId = 1; })));
        auto content = [](uint32_t id, uint32_t group, ItemCategory category, uint32_t itemId) {
            return Row<SpecialBoxItem>(id, [&](SpecialBoxItem& i) { i.ItemGroupId = group, i.ItemCategory = category, i.ItemId = itemId; });
        };
        Load("special_box_items", Array(content(1, 10, ItemCategory::Card, 1001), content(2, 11, ItemCategory::Card, 1001),
                                        content(3, 11, ItemCategory::Charm, 1001), content(4, 10, ItemCategory::Coin, 0)));

        auto rank = [](uint32_t id, uint64_t exp) { return Row<PlayerRank>(id, [&](PlayerRank& r) { r.PlayerRankExp = exp; }); };
        Load("player_ranks", Array(rank(1, 10), rank(2, 100), rank(3, 250)));

        auto consume = [](uint32_t id, uint32_t set) { return Row<QuestConsumeItemSet>(id, [&](auto& c) { c.ItemSetId = set; }); };
        Load("quest_consume_item_sets", Array(consume(1, 8), consume(2, 7), consume(3, 8), consume(4, 6), consume(5, 7)));
        auto srank = [](uint32_t id) { return Row<QuestGroupSRankCompleteRewardItemSet>(id, [](auto& s) { s.ItemSetId = 4; }); };
        Load("quest_group_s_rank_complete_reward_item_set", Array(srank(6), srank(2), srank(9)));
        Load("quest_first_clear_reward_item_sets",
             Array(Row<QuestFirstClearRewardItemSet>(1, [](auto& r) { r.ItemSetId = 3, r.Count = 5'000'000'000ull; })));
        m().CreateInnterMaster();
    }
};

TEST_F(MasterTableLookupTest, ScansKeepTableOrderAndSortsAreStable) {
    EXPECT_EQ(Ids(m().GetQuestWaveList(3)), (std::vector<uint32_t>{1, 3}));
    EXPECT_TRUE(m().GetQuestWaveList(99).empty());
    EXPECT_EQ(Ids(m().GetAllGimmmickDetail()), (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(Ids(m().GetStoryChapterList(1)), (std::vector<uint32_t>{11, 10, 12}));
    EXPECT_EQ(Ids(m().GetStorySectionList(5)), (std::vector<uint32_t>{20, 25, 30}));
    EXPECT_EQ(m().GetChapterQuestCount(5), 2);
    EXPECT_EQ(m().GetChapterQuestCount(6), 0);
    EXPECT_EQ(Ids(m().GetScenarios()), (std::vector<uint32_t>{2, 4, 3}));
    EXPECT_EQ(m().GetStoryChapterForSectionGroupId(7)->Id, 10u);
    EXPECT_EQ(Ids(m().GetSpecialBoxGroupArray(2)), (std::vector<uint32_t>{2, 1, 3}));
    EXPECT_TRUE(m().GetSpecialBoxGroupArray(5).empty());
    EXPECT_EQ(Ids(*m().GetConsumeItemSetList(7)), (std::vector<uint32_t>{2, 5}));
    EXPECT_EQ(m().GetQuestGroupSRankCompleteRewardItemSet(4)->Id, 6u);
}

TEST_F(MasterTableLookupTest, TablesKeyedByAnotherFieldAndTwoLevelItems) {
    EXPECT_EQ(m().GetQuestWaveRoutes(9)->Id, 5u);
    EXPECT_EQ(m().GetQuestOpeningSetting(40)->Id, 1u);
    EXPECT_EQ(m().GetCharmAddGradeCostItemSet(77)->Id, 1u);
    EXPECT_EQ(m().GetItem(ItemCategory::Card, 1001)->Id, 2u);  // the first of two rows wins
    EXPECT_EQ(m().GetItem(ItemCategory::Card, 5), nullptr);
    EXPECT_EQ(m().GetItem(ItemCategory::Charm, 1001), nullptr);
    EXPECT_EQ(m().GetQuestFirstClearRewardList(3)->front()->Count, 5'000'000'000ull);
}

TEST_F(MasterTableLookupTest, CharmAbilitiesByGradeReplaceLowerSets) {
    auto rows = m().GetCharmAbilitySets(8);
    ASSERT_TRUE(rows);
    EXPECT_EQ(Ids(*rows).size(), 4u);
    EXPECT_EQ(Ids(CharmAbilitySetsAtGrade(*rows, 4)), (std::vector<uint32_t>{3}));
    EXPECT_EQ(Ids(CharmAbilitySetsAtGrade(*rows, 1)), (std::vector<uint32_t>{2, 4}));
    EXPECT_EQ(Ids(CharmAbilitySetsAtGrade(*rows, 9)), (std::vector<uint32_t>{1}));
    EXPECT_TRUE(CharmAbilitySetsAtGrade(*rows, 0).empty());
}

TEST_F(MasterTableLookupTest, SpecialBoxContentsListEachItemOnceAsFirstMet) {
    EXPECT_EQ(Ids(m().SpecialBoxItemLotteryItemList(1)), (std::vector<uint32_t>{1, 4, 3}));
    EXPECT_TRUE(m().SpecialBoxItemLotteryItemList(2).empty());
}

TEST_F(MasterTableLookupTest, PlayerRankFollowsThresholds) {
    const std::pair<uint64_t, uint32_t> cases[] = {{0, 1}, {9, 1}, {10, 1}, {99, 1}, {100, 2}, {249, 2},
                                                   {250, 3}, {UINT64_MAX, 3}};
    for (auto [exp, rank] : cases) EXPECT_EQ(m().GetPlayerRankIndex(exp), rank) << exp;
    EXPECT_EQ(m().MaxPlayerRank(), 3u);
    Load("player_ranks", Array());
    EXPECT_EQ(m().GetPlayerRankIndex(500), 0u);
    EXPECT_EQ(m().MaxPlayerRank(), 0u);
}

TEST(CommonConstantTest, IntegersAreReadWholeAndBadValuesLogAndGiveZero) {
    struct Case {
        const char* value;
        int32_t asInt;
        uint32_t asUnsigned;
        int errorLines;  // over both reads
    };
    const Case cases[] = {
        {"12", 12, 12, 0},           {" 7\n", 7, 7, 0},       {"+5", 5, 5, 0},
        {"-3", -3, 0, 1},            {"4294967295", 0, 4294967295u, 1},
        {"2147483647", 2147483647, 2147483647u, 0},          {"", 0, 0, 2},
        {"12abc", 0, 0, 2},          {"abc", 0, 0, 2},        {"1.5", 0, 0, 2},
    };
    for (const Case& c : cases) {
        CommonConstant constant;
        constant.Name = "box_expand_card_crystal";
        constant.Value = c.value;
        Engine::LogCapture log;
        EXPECT_EQ(constant.GetInt(), c.asInt) << c.value;
        EXPECT_EQ(constant.GetUnsingedInt(), c.asUnsigned) << c.value;
        EXPECT_EQ(constant.GetString(), c.value);
        EXPECT_EQ(static_cast<int>(log.Entries().size()), c.errorLines) << c.value;
    }
}

TEST(QuestClearTimeRewardTest, ClearTimesRankByInclusiveLimits) {
    QuestClearTimeReward limits;
    limits.SRankTime = 60'000;
    limits.ARankTime = 90'000;
    limits.BRankTime = 120'000;
    using R = QuestClearTimeReward::Rank;
    const std::pair<uint32_t, R> cases[] = {{0, R::S}, {60'000, R::S}, {60'001, R::A}, {90'000, R::A},
                                            {120'000, R::B}, {120'001, R::C}};
    for (auto [t, rank] : cases) EXPECT_EQ(limits.RankOf(t), rank) << t;
}

TEST_F(MasterTableLookupTest, MissesLogTheirLineOnceOrNothing) {
    const std::vector<master_test::MissCase> cases = {
        {[&] { return !m().GetQuestWave(8); }, "[Master] 該当するQuestWaveがありません waveId: 8"},
        {[&] { return !m().GetQuestWaveRoutes(5); }, "[Master] 該当するQuestWaveRouteがありません waveId: 5"},
        {[&] { return !m().GetQuestOpeningSetting(1); }, nullptr},
        {[&] { return !m().GetQuestClearPreCondition(1); }, nullptr},
        {[&] { return !m().GetQuestDetail(2); }, "[Master] 該当するQuestDetailがありません questDetailId: 2"},
        {[&] { return !m().GetSupportItem(2); }, "[Master] 該当するSupportItemがありません supportItemId: 2"},
        {[&] { return !m().GetStoryPartForChapterGroupId(1); }, nullptr},
        {[&] { return !m().GetStoryChapter(1); }, nullptr},
        {[&] { return !m().GetEnemyObstacle(3); }, "[Master] 該当するEnemyObstaclerがありません enemyObstacleID: 3"},
        {[&] { return !m().GetEnemyTurnSkillInfo(9); }, "[Master] 対応するEnemyTurnSkillInfoがありません enemyTurnSkillID: 9"},
        {[&] { return !m().GetEnemyType(4); }, "[Master] 該当するEnemyTypeがありません getEnemyType: 4"},
        {[&] { return !m().GetCharm(5); }, "[Master] 該当するCharmがありません id: 5"},
        {[&] { return !m().GetCharmGrade(4); }, "[Master] 該当するCharmGradeがありません charmRarity: 4"},
        {[&] { return !m().GetCharmAbilitySets(9); }, "[Master] 該当するCharmAbilitySetsがありません charmId: 9"},
        {[&] { return !m().GetSpecialBox(8); }, nullptr},
        {[&] { return !m().GetCommonConstant("not_show_date_timestamp"); }, nullptr},
        {[&] { return !m().GetPlayerRank(4); }, "[Master] 該当するPlayerRankがありません playerRankId: 4"},
        {[&] { return !m().GetStaminaRecoveryItem(1); }, "[Master] 該当するStaminaRecoveryItemがありません id: 1"},
        {[&] { return !m().GetMission(1); }, nullptr},
        {[&] { return !m().GetQuestClearTimeReward(6); }, "[Master] 該当するQuestClearTimeRewardがありません timeRewardId: 6"},
        {[&] { return !m().GetQuestFirstClearRewardList(2); },
         "[Master] 該当するQuestFirstClearRewardListがありません questFirstClearRewardItemSetId: 2"},
        {[&] { return !m().GetQuestBonusRewardLotteries(1); },
         "[Master] 該当するQuestBonusRewardLotteriesがありません groupdId: 1"},
        {[&] { return m().GetConsumeItemSetList(9)->empty(); },
         "[Master] 該当するConsumeItemSetListがありません consumeItemSetId: 9"},
        {[&] { return !m().GetQuestMainRewardIcon(1); }, nullptr},
        {[&] { return !m().GetQuestGroupSRankCompleteRewardItemSet(5); }, nullptr},
    };
    master_test::ExpectMisses(cases);
}

TEST(MasterTableRecordTest, SignedParametersAndPartialMapsReadAsWritten) {
    // {"1": 4, "7": -5}: the first parameter is signed; everything else keeps its default.
    std::vector<uint8_t> bytes{0x82, 0xa1, '1', 0x04, 0xa1, '7', 0xfb};
    Framework::MsgPackReader r(bytes);
    EnemyParameter p;
    p.Unpack(r);
    EXPECT_EQ(p.Id, 4u);
    EXPECT_EQ(p.Param1, -5);
    Framework::MsgPackWriter w;
    p.Pack(w);
    auto out = w.ToArray();
    EXPECT_NE(std::search(out.begin(), out.end(), bytes.begin() + 4, bytes.end()), out.end());
}

}  // namespace
