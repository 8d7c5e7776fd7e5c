// The six daily schedule replies from one fixture, packed by python3-msgpack: inclusive windows,
// each sort rule, first-wins indices, and what the getters give before any reply.
#include <gtest/gtest.h>

#include "UserDataFixture.h"
#include "serialization/ExternalTool.h"
#include "serialization/PythonMsgpack.h"

using namespace Ovani::Utility;
namespace M = Ovani::Master;

namespace {

// Sections of a JSON fixture are packed to msgpack in Python, unpacked into response types and
// applied to a session, whose getters are then compared by id. One test asks the getters before
// anything is applied, the other applies all six replies and walks through them family by family.
// Some getters take the time as an argument and others follow the session's clock, s.now, so the
// second test moves that clock as it goes and later checks depend on where it was left.
class DailyScheduleTest : public user_test::UserDataTest {
protected:
    // The fixture's reply of one request, packed as the server would.
    template <class R>
    static R Reply(const std::string& name) {
        // The name is the fixture's top-level key and is pasted into Python source between single
        // quotes, so it must not contain a quote itself.
        const std::string hex = OvaniTest::RunPython(
            "import json, msgpack\n"
            "d = json.load(open('" + std::string(OVANI_FIXTURES_DIR) + "/user/daily-schedules.json'))\n"
            "print(msgpack.packb(d['" + name + "']).hex())\n");
        // Python's print ends the text with a newline, which is dropped here so that only hex
        // digits reach FromHex.
        const OvaniTest::Bytes bytes = OvaniTest::FromHex(hex.substr(0, hex.size() - 1));
        Framework::MsgPackReader reader(bytes);
        R reply;
        reply.Unpack(reader);
        // Bytes left over would mean that Unpack read fewer values than the reply holds, even if
        // the fields it did read look right.
        EXPECT_TRUE(reader.AtEnd());
        return reply;
    }
    template <class R>
    static std::vector<uint32_t> Ids(const std::vector<R>& rows) {
        std::vector<uint32_t> out;
        for (const auto& r : rows) out.push_back(r.Id);
        return out;
    }
    // Lists of pointers pick this overload because it is the more specialized template; the one
    // above would try r.Id on a pointer and not compile.
    template <class R>
    static std::vector<uint32_t> Ids(const std::vector<const R*>& rows) {
        std::vector<uint32_t> out;
        for (const auto* r : rows) out.push_back(r->Id);
        return out;
    }
    using V = std::vector<uint32_t>;
};

}  // namespace

TEST_F(DailyScheduleTest, NothingBeforeTheFirstReply) {
    user_test::UserSession s(root_);
    auto& u = s.user();
    EXPECT_EQ(u.GetQuest(101), nullptr);
    EXPECT_EQ(u.GetQuestGroupSchedule(10, 1000), nullptr);
    EXPECT_FALSE(u.GetModeSelectQuestGroupList(1).has_value());
    EXPECT_EQ(u.GetHomeUISettings(), nullptr);
    EXPECT_EQ(u.GetCurrentHomeUISetting(), nullptr);
    // Two placeholder rows in each list tell the getters apart: the gacha one leaves them in
    // place, the shop one clears them.
    std::vector<M::GachaEvent> events(2);
    u.GetGachaEventList(events);
    EXPECT_EQ(events.size(), 2u) << "the caller's list is left alone until a gacha schedule arrived";
    std::vector<M::ShopCategory> categories(2);
    u.GetShopCategoryList(categories);
    EXPECT_TRUE(categories.empty());
    EXPECT_FALSE(u.IsOpenRegularEvent());
    EXPECT_TRUE(u.GetHomeBannes().empty());
    EXPECT_EQ(u.GetGachaTrades(1), nullptr);
}

TEST_F(DailyScheduleTest, RepliesAreKeptSortedAndAnswerOverInclusiveWindows) {
    user_test::UserSession s(root_);
    // 1000 is the last moment of several windows in the fixture, so an end treated as exclusive
    // would fail the checks below.
    s.now = 1000;
    auto& u = s.user();
    u.ApplyQuestDailySchedule(Reply<M::QuestDailyScheduleResponse>("quest"));
    u.ApplyGachaDailySchedule(Reply<M::GachaDailyScheduleResponse>("gacha"));
    u.ApplyShopDailySchedule(Reply<M::ShopDailyScheduleResponse>("shop"));
    u.ApplyBannerDailySchedule(Reply<M::BannerDailyScheduleResponse>("banner"));
    u.ApplyHomeDailySchedule(Reply<M::HomeDailyScheduleResponse>("home"));
    u.ApplyRegularEventDailySchedule(Reply<M::RegularEventDailyScheduleResponse>("regular_event"));

    // Quests.
    EXPECT_EQ(u.GetQuestGroupSchedule(10, 1000)->Id, 3u) << "first by Id among the windows holding the time";
    // The row found at 1000 also ends at 1000, so the end belongs to the window; at 1001 it has
    // dropped out and Id 5 answers.
    EXPECT_EQ(u.GetQuestGroupSchedule(10, 1000)->EndAt, 1000u);
    EXPECT_EQ(u.GetQuestGroupSchedule(10, 1001)->Id, 5u) << "Ids 5 and 7 hold 1001: by Id, though 7 comes first in the reply";
    EXPECT_EQ(u.GetQuestGroupSchedule(10, 2001), nullptr);
    EXPECT_EQ(u.GetQuestGroupSchedule(20, 999)->DailyClearLimit, 3u);
    EXPECT_EQ(u.GetQuestGroupSchedule(20, 1000), nullptr);
    EXPECT_EQ(Ids(u.GetQuestList(10)), (V{102, 101, 103})) << "Difficulty descending, then Id descending";
    EXPECT_EQ(Ids(*u.GetModeSelectQuestGroupList(1)), (V{10, 20, 30})) << "DisplayPriority descending, ties by Id";
    // A category without groups gives no value at all, not an empty list.
    EXPECT_FALSE(u.GetModeSelectQuestGroupList(3).has_value());
    // Asserted rather than expected, because the next check dereferences the pointer.
    const M::Quest* quest = u.GetQuest(200);
    ASSERT_NE(quest, nullptr);
    EXPECT_EQ((std::tuple{quest->GroupId, quest->Stamina, quest->MainEnemyAttribute, quest->AlwaysSRank}),
              (std::tuple{20u, 12u, 3, true}));
    EXPECT_EQ(u.GetQuestGroup(40)->Title, "塔");

    // Gachas: open events by priority (a priority above 2^31 sorts as the larger value).
    std::vector<M::GachaEvent> events;
    u.GetGachaEventList(events);
    EXPECT_EQ(Ids(events), (V{5, 2, 1}));
    EXPECT_EQ(u.GetGacha(1)->Id, 1u) << "one row per group: the first";
    EXPECT_EQ(Ids(*u.GetGachaTrades(1)), (V{1, 3}));
    EXPECT_TRUE(u.IsSetPickUp(2));
    EXPECT_FALSE(u.IsSetPickUp(1));
    // Unlike the quest group schedules, which go by Id, overlapping box gacha windows are settled
    // by their place in the reply.
    EXPECT_EQ(u.GetBoxGachaSchedule(7, 1000)->Id, 2u) << "first in reply order";
    EXPECT_EQ(u.GetBoxGachaSchedule(7, 1101), nullptr);
    EXPECT_EQ(Ids(*u.GetBoxGachaSteps(7)), (V{2, 1})) << "by StepNumber";
    EXPECT_EQ(Ids(*u.GetBoxGachaTrades(77)), (V{2, 1})) << "by Count";
    EXPECT_TRUE(u.GetBoxGachaLotteries(2)->at(0).IsPickup);
    // This id links a box gacha to its trades: gacha 7 names group 77, the key used for
    // GetBoxGachaTrades above.
    EXPECT_EQ(u.GetBoxGacha(7)->TradeGroupId, 77u);

    // Shop.
    std::vector<M::ShopCategory> categories;
    u.GetShopCategoryList(categories);
    EXPECT_EQ(Ids(categories), (V{3, 1})) << "open, not paid in gacha points, by priority";
    std::vector<M::ShopTradeEvent> offers;
    u.GetShopTradeEventList(1, offers);
    EXPECT_EQ(Ids(offers), (V{1, 3}));
    // The list still holds offers 1 and 3 from the call before, so an empty result shows that an
    // unknown category clears it.
    u.GetShopTradeEventList(99, offers);
    EXPECT_TRUE(offers.empty());
    EXPECT_EQ(u.GetShopCostItemSet(50)->Count, 100u);
    EXPECT_EQ(u.GetShopGainItemSet(60)->Grade, 2u);
    // Follows the chain from trade event 1 to its trade and on to gain item set 60, the set read
    // just above.
    EXPECT_EQ(u.GetShopTrade(u.GetShopTradeEvent(1)->ShopTradeId)->GainItemSetId, 60u);

    // Banners: priority descending, ties in reply order.
    EXPECT_EQ(Ids(u.GetHomeBannes()), (V{2, 3, 4, 1}));
    EXPECT_EQ(u.GetHomeBannes().back().InfoType, M::InfoType::Event);
    EXPECT_EQ(Ids(u.GetShopBanners()), (V{2, 1}));

    // Home: settings by EndAt descending; the current one holds now, else the earliest-ending.
    EXPECT_EQ(Ids(*u.GetHomeUISettings()), (V{3, 2, 1}));
    EXPECT_EQ(u.GetCurrentHomeUISetting()->NoonBgmName, "bgm_noon");
    // No window holds 5000, so the fallback applies: the earliest-ending setting is Id 1, the last
    // in the list sorted by EndAt descending.
    s.now = 5000;
    EXPECT_EQ(u.GetCurrentHomeUISetting()->Id, 1u);
    // The clock goes back to 1000 because the regular event checks below read it.
    s.now = 1000;
    // The list starts with one placeholder row, and getting exactly 1 and 3 shows that the getter
    // replaces the contents instead of appending.
    std::vector<M::HomeAdventureGroup> adventures(1);
    u.GetHomeAdventureGroups(7, adventures);
    EXPECT_EQ(Ids(adventures), (V{1, 3}));
    std::vector<M::LoadingTipsGroup> tips;
    u.GetLoadingTipsGroups(4, tips);
    EXPECT_EQ(Ids(tips), (V{1, 2}));
    EXPECT_EQ(u.GetLoadingTip(5)->Title, "ヒント");
    EXPECT_EQ(u.GetLoadingTip(7), nullptr);

    // Regular events.
    EXPECT_TRUE(u.IsOpenRegularEvent(100));
    EXPECT_FALSE(u.IsOpenRegularEvent(200));
    EXPECT_TRUE(u.IsOpenRegularEvent());
    EXPECT_EQ(Ids(u.GetRegularEventSchedules(1000)), (V{1}));
    // Event 200 is not open at 1000, yet its schedule is found, because this lookup ignores the
    // clock.
    EXPECT_EQ(u.GetRegularEventSchedule(200)->Id, 2u) << "any time";
    EXPECT_EQ(u.GetRegularEvent(100)->Name, "祭");
    EXPECT_EQ(u.GetRegularEventPickUpCardList(100).size(), 2u);
    EXPECT_EQ(u.GetRegularEventRewardBonusCardList(100).at(0).BonusRate, 150u);
    EXPECT_TRUE(u.GetRegularEventWarmupRoundList(300).empty());
    // One second moves the opening from event 100, whose window included 1000, to event 200.
    s.now = 1001;
    EXPECT_FALSE(u.IsOpenRegularEvent(100));
    EXPECT_TRUE(u.IsOpenRegularEvent(200));

    // Quest progress against the player's records: group 10 has quests 101-103, group 40 none.
    auto record = [](uint32_t quest, uint32_t clears, QuestClearRank rank) {
        UserQuest q;
        q.QuestId = quest;
        q.ClearCount = clears;
        q.BestClearRank = rank;
        return q;
    };
    // The first three flags are for group 10 and the last for category 1, which also holds groups
    // 20 and 30. New means that some quest has no record: in the last case quest 200 has a record
    // with 0 clears and the category is no longer new. In the second case it is therefore the
    // missing 103 that keeps group 10 new. All clear needs clears on every quest, and the S flag
    // fails on the single A rank of 102.
    struct Progress {
        std::vector<UserQuest> records;
        bool isNew, allClear, allS, categoryNew;
    } progress[] = {
        {{}, true, false, false, true},
        {{record(101, 1, QuestClearRank::SRank), record(102, 0, QuestClearRank::NoRank)}, true, false, false, true},
        {{record(101, 1, QuestClearRank::SRank), record(102, 2, QuestClearRank::ARank), record(103, 1, QuestClearRank::SRank)},
         false, true, false, true},  // group 20's quest 200 is still new, so category 1 is too
        {{record(101, 1, QuestClearRank::SRank), record(102, 2, QuestClearRank::SRank), record(103, 1, QuestClearRank::SRank),
          record(200, 0, QuestClearRank::NoRank)},
         false, true, true, false},
    };
    for (const auto& p : progress) {
        // The cases hold 0, 2, 3 and 4 records, so the count is enough to name the failing one.
        SCOPED_TRACE(p.records.size());
        u.SetUserQuests(p.records);
        EXPECT_EQ(u.IsNewQuestGroup(10), p.isNew);
        EXPECT_EQ(u.IsALLClearQuestGroup(10), p.allClear);
        EXPECT_EQ(u.IsALLClearRankSQuestGroup(10), p.allS);
        EXPECT_EQ(u.IsCategoryNewQuest(1), p.categoryNew);
    }
    EXPECT_FALSE(u.IsNewQuestGroup(40));
    // With no quests in the group there is nothing left to clear, so both all-clear checks hold
    // while nothing is new.
    EXPECT_TRUE(u.IsALLClearQuestGroup(40));
    EXPECT_TRUE(u.IsALLClearRankSQuestGroup(40));
    EXPECT_FALSE(u.IsCategoryNewQuest(2));
    EXPECT_FALSE(u.IsCategoryNewQuest(9));

    // A new reply replaces its whole family.
    u.ApplyQuestDailySchedule({});
    // Quest 101 was found before the empty reply, so no row of the old reply survives, and the
    // category list goes back to having no value.
    EXPECT_EQ(u.GetQuest(101), nullptr);
    EXPECT_FALSE(u.GetModeSelectQuestGroupList(1).has_value());
}
