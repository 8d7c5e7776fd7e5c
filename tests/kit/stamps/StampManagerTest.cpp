// Today's stamps: each group the home UI settings name once (group 1 without settings), each
// stamp picture once, and a named group whose asset is missing skipped with a log line.
#include <limits>
#include <string>
#include <vector>

#include "../icons/IconFixture.h"
#include "data/user/UserDataManager.h"
#include "engine/core/Debug.h"
#include "kit/stamps/StampManager.h"

using namespace Ovani;

namespace {

class StampManagerTest : public icon_test::IconTest {
protected:
    StampManagerTest() { RegisterStampGroupAssets(world_.Get<Engine::DataAssetFactories>()); }
    // The manager is one shared instance, so it is torn down after each test; otherwise the next
    // Start could find groups of the last schedule.
    ~StampManagerTest() override { StampManager::Destory(); }
    // Open from 0 to the largest 32-bit time, so the setting is in force whatever the clock says
    // and only its group matters.
    static Master::HomeUiSetting Setting(uint32_t id, uint32_t group) {
        Master::HomeUiSetting s;
        s.Id = id;
        s.StartAt = 0;
        s.EndAt = std::numeric_limits<uint32_t>::max();
        s.StampGroupId = group;
        return s;
    }
    // Call before Start: Init picks the groups from the schedule in place at that moment.
    void Schedule(std::vector<Master::HomeUiSetting> settings) {
        Utility::UserDataManager::Instance().SetHomeDailySchedule(std::move(settings), {}, {}, {});
    }
    StampManager& Start() {
        auto init = StampManager::Init();
        EXPECT_TRUE(StepUntil([&] { return init.IsCompleted(); }, 60));
        return *StampManager::Instance();
    }
};

TEST_F(StampManagerTest, TwoSettingsWithOneGroupLoadItOnceAndANameInSeveralSlotsOnce) {
    Schedule({Setting(1, 1), Setting(2, 1)});
    StampManager& stamps = Start();
    // Both settings name group 1; a second load would make this 2.
    EXPECT_EQ(stamps.groupCount(), 1u);
    // "hello" and "thanks"; the unset slots name nothing.
    EXPECT_EQ(stamps.spriteCount(), 2u);
    ASSERT_TRUE(stamps.GetCurrentOutGameStampSetting());
    EXPECT_EQ(stamps.GetCurrentOutGameStampSetting()->GetStampSetting(0)->StampName(), "hello");
    EXPECT_FALSE(stamps.GetCurrentOutGameStampSetting()->GetStampSetting(15));
    const InGameStampSetting* inGame = stamps.GetCurrentInGameStampSetting();
    ASSERT_TRUE(inGame);
    EXPECT_EQ(inGame->GetPlayerStampSetting(1)->GetStampSetting(5)->VoiceName(), "v_thanks");
    EXPECT_FALSE(inGame->GetPlayerStampSetting(4));
    auto hello = stamps.GetStampSprite("hello");
    ASSERT_TRUE(hello && hello->texture());
    EXPECT_EQ(hello->texture()->GetPixel32(0, 0).r, 101);
    EXPECT_FALSE(stamps.GetStampSprite("never"));
    EXPECT_FALSE(stamps.GetStampSprite(""));
}

TEST_F(StampManagerTest, NoSettingsLoadGroupOneAndDestoryThenInitLoadsAgain) {
    StampManager& stamps = Start();
    EXPECT_EQ(stamps.groupCount(), 1u);
    // stamps must not be used from here on; the check below goes through the fresh reference that
    // Start returns.
    StampManager::Destory();
    EXPECT_FALSE(StampManager::Instance());
    EXPECT_EQ(Start().groupCount(), 1u);
}

TEST_F(StampManagerTest, AMissingGroupIsSkippedWithALogLineAndTheOthersLoad) {
    Schedule({Setting(1, 7), Setting(2, 2)});
    Engine::LogCapture log;
    StampManager& stamps = Start();
    // The count covers both groups named, 7 as well as 2, so it does not tell how many assets were
    // found.
    EXPECT_EQ(stamps.groupCount(), 2u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "stamp group 7 is missing"));
    EXPECT_EQ(stamps.spriteCount(), 1u);  // "thanks"
    // Null, not group 2 in its place, so callers check the setting even after Init has completed.
    EXPECT_FALSE(stamps.GetCurrentOutGameStampSetting());  // the current setting names group 7
}

}  // namespace
