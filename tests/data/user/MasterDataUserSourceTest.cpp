// The user data over the master-data manager, as the boot wires it: ranks, stamina, the present
// period, missions, login bonuses, the special box and bond rewards read from parsed tables.
#include "data/user/MasterDataUserSource.h"

#include <gtest/gtest.h>

#include "../master/MasterTestSupport.h"
#include "data/user/ClientUserMission.h"
#include "data/user/UserDataManager.h"
#include "engine/core/Debug.h"
#include "pipeline/RecordingPorts.h"

namespace {

using namespace Ovani::Master;
using master_test::Array;
using master_test::Make;
using Ovani::Utility::UserDataManager;

// Parsed master tables reach UserDataManager through a MasterDataUserSource registered in the
// test's world, next to a clock fixed at kNow. The first test loads the tables, hands the manager
// player records and checks the values that need both sides. The second loads no table and expects
// zeros and a quiet log. The source and the clock are provided in the constructor, so they are in
// place before a test first calls user().
class MasterDataUserSourceTest : public master_test::MasterTest {
protected:
    MasterDataUserSourceTest() {
        world_.Provide<Ovani::Utility::IUserDataMasterSource>(std::make_shared<Ovani::Utility::MasterDataUserSource>());
        world_.Provide<Ovani::Network::IServerClock>(std::make_shared<Ovani::Network::FixedServerClock>(kNow));
    }
    UserDataManager& user() { return UserDataManager::Instance(); }
    // A fixed time makes the ages below exact: records are dated as kNow minus a number of
    // seconds.
    static constexpr uint32_t kNow = 1'767'225'600;
};

TEST_F(MasterDataUserSourceTest, PlayerValuesAndListsComeFromTheParsedTables) {
    auto rank = [](uint32_t id, uint32_t exp, uint32_t stamina, uint32_t friends) {
        return Make<PlayerRank>([&](PlayerRank& r) {
            r.Id = id;
            r.PlayerRankExp = exp;
            r.StaminaMax = stamina;
            r.FriendMax = friends;
        });
    };
    // The second argument is the total experience at which a rank starts: 0, 100 and 250.
    Load("player_ranks", Array(rank(1, 0, 50, 20), rank(2, 100, 55, 22), rank(3, 250, 60, 24)));
    // The period is stored as text under a name, so "2" has to be turned into a number of days, 2
    // * 86400 = 172800 seconds.
    Load("common_constants", Array(Make<CommonConstant>([](CommonConstant& c) {
             c.Id = 10;
             c.Name = "gift_receiving_period";
             c.Value = "2";
         })));
    auto mission = [](uint32_t id, MissionType type, uint32_t priority) {
        return Make<Mission>([&](Mission& m) {
            m.Id = id;
            m.MissionType = type;
            m.Priority = priority;
        });
    };
    // Mission 12 comes after 11 in the table but has the higher priority, so the order checked
    // later cannot be plain table order.
    Load("missions", Array(mission(11, MissionType::Challenge, 1), mission(12, MissionType::Challenge, 8),
                           mission(13, MissionType::Event, 1)));
    Load("login_bonuses", Array(Make<LoginBonus>([](LoginBonus& b) {
             b.Id = 1;
             b.BonusType = LoginBonusType::Permanet;
         })));
    auto day = [](uint32_t id, uint32_t idx) {
        return Make<LoginBonusItem>([&](LoginBonusItem& i) {
            i.Id = id;
            i.LoginBonusId = 1;
            i.Idx = idx;
            i.Count = idx * 100;
        });
    };
    // The days are loaded out of order on purpose: item 102 stands first in the table but must end
    // up second, after 101.
    Load("login_bonus_item", Array(day(102, 2), day(101, 1), day(103, 3)));
    Load("special_boxes", Array(Make<SpecialBox>([](SpecialBox& b) {
             b.Id = 3;
             b.RequiredPoint = 200;
             b.ResourceId = 7;
             b.Name = "銀の箱";
         })));
    auto reward = [](uint32_t id, uint32_t season, uint32_t point) {
        return Make<KizunaReward>([&](KizunaReward& r) {
            r.Id = id;
            r.SeasonId = season;
            r.ReceivePoint = point;
        });
    };
    // Season 5 has its rewards at 100 and 300 points, loaded in reverse; the season 6 row must not
    // take part in season 5's answer.
    Load("kizuna_rewards", Array(reward(1, 5, 300), reward(2, 5, 100), reward(3, 6, 50)));

    auto& u = user();
    u.SavedData().UserCode = 1;  // signed up (the save itself is not under test)
    Ovani::Utility::UserItem exp;
    // Experience is held as an item of its own category, not as a field of the player, so the rank
    // follows from this count.
    exp.ItemCategory = Ovani::Utility::ItemCategoryNumber::UserExp;
    exp.Count = 120;
    u.SetUserItems({exp});
    Ovani::Utility::UserStamina stamina;
    // 1800 seconds of recovery give the 10 points expected below, which fits one point per 180
    // seconds and stays under rank 2's cap of 55.
    stamina.RecoverStartAt = kNow - 1800;
    u.InitializeStamina(stamina, u.Now());
    // 120 experience is past 100 but short of 250, hence rank 2. The next rank is given as its
    // total of 250, not as the 130 still missing.
    EXPECT_EQ(u.PlayerRank(), 2u);
    EXPECT_EQ(u.NextRankUpUserExp(), 250u);
    EXPECT_EQ(u.FriendMax(), 22u);
    EXPECT_EQ(u.MaxStamina(), 55u);
    EXPECT_EQ(u.CurrentStamina(), 10u);

    // One box is a day old and inside the period; the other is 259200 seconds old, over the 172800
    // allowed, and is left out of the list.
    Ovani::Utility::UserPresentBox fresh, old;
    fresh.Id = "fresh";
    fresh.BoxCreatedAt = kNow - 86400;
    old.Id = "old";
    old.BoxCreatedAt = kNow - 3 * 86400;  // past the two days of the constant
    u.SetPresentBoxData({fresh, old});
    ASSERT_EQ(u.GetPresentBoxList().size(), 1u);
    EXPECT_EQ(u.GetPresentBoxList()[0].Id, "fresh");

    auto userMission = [](uint64_t id) {
        Ovani::Utility::UserMission m;
        m.MissionId = id;
        m.State = Ovani::Utility::MissionState::Achieved;
        return m;
    };
    // The last id does not fit in the 32-bit ids of the master rows. Cut to 32 bits it would
    // become 0, and with no row it has no type, so neither count includes it.
    u.SetUserMissionList({userMission(11), userMission(12), userMission(13), userMission(1ull << 40)});
    // All four records are achieved, but this counts only the challenges 11 and 12; event mission
    // 13 goes into the separate count below.
    EXPECT_EQ(u.AchievedMissionCount(), 2);
    EXPECT_EQ(u.AchievedRegularEventMissionCount(), 1);
    const Ovani::Utility::ClientUserMissionList missions(u.GetUserMissionList());
    ASSERT_NE(missions.GetClientMissionList(MissionType::Challenge), nullptr);
    EXPECT_EQ(missions.GetClientMissionList(MissionType::Challenge)->front().MissionId, 12u);

    Ovani::Utility::UserLoginBonusInfo info;
    info.LoginBonusId = 1;
    // Item 102 is day 2, which makes the zero-based current index 1.
    info.LoginBonusItemId = 102;
    u.SetLoginBonusInfo({info});
    const auto bonuses = u.LoginBonuses();
    ASSERT_EQ(bonuses.size(), 1u);
    EXPECT_EQ(bonuses[0].BonusCount(), 3u);
    EXPECT_EQ(bonuses[0].CurrentBonusIndex(), 1u);
    EXPECT_EQ(bonuses[0].BonusItems().back().Count, 300u);

    Ovani::Utility::UserSpecialBox box;
    box.CurrentSpecialBoxId = 3;
    box.CurrentSpecialPoint = 50;
    u.SetUserSpecialBox(box);
    ASSERT_TRUE(u.GetClientUserSpecialBox().has_value());
    EXPECT_EQ(u.GetClientUserSpecialBox()->SpecialBoxName, "銀の箱");
    // The box needs 200 points and the player has 50, which leaves 150.
    EXPECT_EQ(u.GetClientUserSpecialBox()->RemainPointToComplete(), 150u);

    Ovani::Utility::UserKizunaInfo bonds;
    bonds.SeasonId = 5;
    bonds.LastReceivedPoint = 100;
    bonds.KizunaPoints.resize(1);
    bonds.KizunaPoints[0].SeasonTotalPoint = 320;
    u.SetKizunaRewardGetInfo(bonds);
    int view = 0, rental = 0;
    bool unreceived = false, complete = false;
    ASSERT_TRUE(u.TryGetKizunaInfo(5, view, rental, unreceived, complete));
    // The view is the season total less the points last received, 320 - 100 = 220. The reward at
    // 300 has been reached but lies above 100, so one is unreceived and the season is not
    // complete.
    EXPECT_EQ((std::tuple{view, unreceived, complete}), (std::tuple{220, true, false}));
    // A season without rewards is no miss worth a line in the log.
    Engine::LogCapture log;
    // Season 7 has no reward row, so the call gives false; the capture starts just before it and
    // sees nothing from the steps above.
    EXPECT_FALSE(u.TryGetKizunaInfo(7, view, rental, unreceived, complete));
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
}

TEST_F(MasterDataUserSourceTest, BeforeTheTablesAreLoadedEveryReadIsEmptyAndQuiet) {
    // The capture starts before the manager is first used, so an error logged while it is set up
    // would be counted too.
    Engine::LogCapture log;
    auto& u = user();
    Ovani::Utility::UserStamina stamina;
    // With no rank rows there is no stamina cap to look up, and the setup still has to go through
    // without an error.
    u.InitializeStamina(stamina, u.Now());
    EXPECT_EQ(u.PlayerRank(), 0u);
    EXPECT_EQ(u.MaxStamina(), 0u);
    EXPECT_FALSE(u.ShouldShowLoginBonus());
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
}

}  // namespace
