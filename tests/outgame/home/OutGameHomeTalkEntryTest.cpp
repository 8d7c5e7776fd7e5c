// The home frame's road into the talk scenes: the day's scenes to load (a random subset of a
// large group), the shuffle bag that plays each loaded scene once per round, and a tap that
// finds nothing loaded playing nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>

#include "HomeTalkFixture.h"
#include "data/user/UserDataManager.h"
#include "outgame/home/OutGameHomeTalkEntry.h"

namespace {

using namespace Ovani::OutGame;

class OutGameHomeTalkEntryTest : public home_test::HomeTalkTest {
protected:
    void Schedule(uint32_t group, std::vector<uint32_t> ids) {
        Ovani::Master::HomeUiSetting s;
        s.Id = 1;
        s.EndAt = std::numeric_limits<uint32_t>::max();
        s.HomeAdventureGroupId = group;
        std::vector<Ovani::Master::HomeAdventureGroup> rows(ids.size());
        for (size_t i = 0; i < ids.size(); ++i) {
            rows[i].Id = static_cast<uint32_t>(i + 1);
            rows[i].HomeAdventureGroupId = group;
            rows[i].AdventureId = ids[i];
        }
        Ovani::Utility::UserDataManager::Instance().SetHomeDailySchedule({s}, rows, {}, {});
    }
};

TEST_F(OutGameHomeTalkEntryTest, EightScenesWithALoadCountOfFiveLoadFiveAndEachPlaysOncePerRound) {
    Schedule(3, {9001, 9002, 9003, 9004, 70, 71, 80, 9009});
    Engine::Random random(5);
    const auto ids = HomeAdventureIdsToLoad(5, random);
    ASSERT_EQ(ids.size(), 5u);
    EXPECT_EQ(std::set<uint32_t>(ids.begin(), ids.end()).size(), 5u);

    OutGameHomeAdventureShuffleBag bag;
    for (int round = 0; round < 3; ++round) {
        std::set<uint32_t> played;
        for (int i = 0; i < 5; ++i) played.insert(bag.Next(3, ids, random));
        EXPECT_EQ(played, std::set<uint32_t>(ids.begin(), ids.end())) << "round " << round;
    }
    // A new group starts a new round at once.
    EXPECT_EQ(bag.Next(4, {70}, random), 70u);
    EXPECT_EQ(bag.Next(4, {}, random), 0u);
}

TEST_F(OutGameHomeTalkEntryTest, ATapPlaysTheNextLoadedSceneAndNothingWhenTheGroupHasNoneLoaded) {
    Schedule(7, {9001, 9004});
    OutGameHomeTalkEntry entry;
    EXPECT_FALSE(entry.Tap(false)) << "before the preload";
    auto preload = entry.Preload(showRoot, locator3d, 5);
    ASSERT_TRUE(StepUntil([&] { return preload.IsCompleted(); }));
    ASSERT_TRUE(entry.IsReady());
    EXPECT_TRUE(entry.Tap(false));
    auto* m = Manager::Instance();
    EXPECT_TRUE(m->IsPlay());
    EXPECT_FALSE(entry.Tap(false)) << "one scene at a time";
    OutGameHomeAdventurePort port;
    port.Stop();
    EXPECT_FALSE(m->IsPlay());

    Schedule(8, {});
    EXPECT_FALSE(entry.Tap(false)) << "a group without rows plays nothing";
    Schedule(9, {4242});
    EXPECT_FALSE(entry.Tap(false)) << "nor one whose scenes were not preloaded";
    port.Destory();
    EXPECT_FALSE(Manager::Instance());
}

}  // namespace
