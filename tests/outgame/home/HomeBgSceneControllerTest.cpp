// The home 3D background: the clock and date digits at the server time, one location and one
// refresh timer at a time, and the scene loaded from its content under the locator.
#include <gtest/gtest.h>

#include "HomeTalkFixture.h"
#include "app/CommonDefine.h"
#include "app/SystemTimeManager.h"
#include "data/user/UserDataManager.h"
#include "engine/core/Debug.h"
#include "outgame/home/HomeBgScenes.h"

namespace {

using Ovani::HomeBgLocationController;
using Ovani::HomeBgSceneController;

// Each test gets its own scene tree: the constructor puts the scenes component on a new locator,
// waits for its load and keeps the controller of background 101. A test then sets the server time
// with At, calls Show or Hide on that controller and reads the digit objects back through Shown.
// The member now feeds the real-time source, so the clock stands still until a test assigns it.
class HomeBgSceneControllerTest : public home_test::HomeTalkTest {
protected:
    HomeBgSceneControllerTest() {
        // The lambda reads the member each time it is called, so assigning now later moves the
        // clock without setting the source again.
        Ovani::SystemTimeManager::Instance().SetRealtimeSource([this] { return now; });
        locator = Engine::SceneObject::Create("HomeBg3dLocator");
        scenes = static_cast<Ovani::HomeBgScenes*>(Ovani::AddHomeBgScene(locator));
        auto init = scenes->Initialize();
        // An ASSERT macro returns from its function and does not compile in a constructor, so a
        // load that does not finish is recorded here and construction goes on. That is why the
        // first test checks scene3d before it uses it.
        EXPECT_TRUE(StepUntil([&] { return init.IsCompleted(); }));
        scene3d = scenes->Scene(101);
    }
    // The wall time is taken in the game's time zone, so the expected digits do not depend on the
    // machine's zone. Seconds are zero, which the timer test counts on.
    void At(int year, int month, int day, int hour, int minute) {
        const Engine::DateTimeOffset t(year, month, day, hour, minute, 0, Ovani::CommonDefine::OvaniTimeZone);
        Ovani::SystemTimeManager::Instance().SetSystemTime(static_cast<uint64_t>(t.ToUnixTimeSeconds()));
    }
    // Gives the index of the one active object: with only digits[5] active it returns 5. None
    // active gives -1 and two or more give -2, so neither can pass for a digit and a failure tells
    // them apart.
    static int Shown(const std::vector<Engine::Ref<Engine::SceneObject>>& digits) {
        int shown = -1;
        for (size_t i = 0; i < digits.size(); ++i) {
            if (!digits[i]->activeSelf()) continue;
            if (shown != -1) return -2;  // two at once
            shown = static_cast<int>(i);
        }
        return shown;
    }
    float now = 0.0f;
    Engine::SceneObject* locator = nullptr;
    Ovani::HomeBgScenes* scenes = nullptr;
    HomeBgSceneController* scene3d = nullptr;
};

TEST_F(HomeBgSceneControllerTest, TheClockAndDateShowTheServerTimeOnTwelveHours) {
    ASSERT_TRUE(scene3d && scene3d->daytimeLocation && scene3d->nightLocation) << "without home settings, scene 101";
    EXPECT_FALSE(scene3d->daytimeLocation->sceneObject()->activeSelf());
    EXPECT_FALSE(scene3d->nightLocation->sceneObject()->activeSelf());
    // The hour is counted from 0 within each half of the day: 12:30 shows PM 00:30, 23:59 shows PM
    // 11:59 and midnight shows AM 00:00. Leading zeros are lit, so the 7th expects 0 and 7, and
    // week is an index that starts at Sunday.
    struct Row {
        int day, hour, minute;
        bool pm;
        int h10, h1, m10, m1, d10, d1, week;
    };
    // June 2026: the 7th is a Sunday, the 30th a Tuesday; May the 31st a Sunday.
    for (Row r : {Row{7, 9, 5, false, 0, 9, 0, 5, 0, 7, 0}, Row{30, 12, 30, true, 0, 0, 3, 0, 3, 0, 2},
                  Row{30, 23, 59, true, 1, 1, 5, 9, 3, 0, 2}, Row{7, 0, 0, false, 0, 0, 0, 0, 0, 7, 0}}) {
        At(2026, 6, r.day, r.hour, r.minute);
        // There is no Hide between the rows, so from the second row on this also checks that Show
        // updates a location that is already visible.
        scene3d->Show(false, nullptr);
        HomeBgLocationController* day = scene3d->currentController();
        ASSERT_EQ(day, scene3d->daytimeLocation.get());
        auto* clock = day->timeController.get();
        EXPECT_EQ(clock->amObject->activeSelf(), !r.pm) << r.hour;
        EXPECT_EQ(clock->pmObject->activeSelf(), r.pm) << r.hour;
        EXPECT_EQ(Shown(clock->hour10Objects), r.h10) << r.hour;
        EXPECT_EQ(Shown(clock->hour1Objects), r.h1) << r.hour;
        EXPECT_EQ(Shown(clock->minute10Objects), r.m10) << r.minute;
        EXPECT_EQ(Shown(clock->minute1Objects), r.m1) << r.minute;
        auto* date = day->dateController.get();
        EXPECT_EQ(Shown(date->day10Objects), r.d10) << r.day;
        EXPECT_EQ(Shown(date->day1Objects), r.d1) << r.day;
        EXPECT_EQ(Shown(date->weekObjects), r.week) << r.day;
    }
    At(2026, 5, 31, 8, 0);
    scene3d->Show(false, nullptr);
    EXPECT_EQ(Shown(scene3d->currentController()->dateController->day10Objects), 3);
    EXPECT_EQ(Shown(scene3d->currentController()->dateController->weekObjects), 0);
}

TEST_F(HomeBgSceneControllerTest, ShowNightThenDayLeavesOneLocationAndOneTimerThatRefreshesEachSecond) {
    At(2026, 6, 7, 20, 59);
    scene3d->Show(true, nullptr);
    HomeBgLocationController* night = scene3d->currentController();
    ASSERT_EQ(night, scene3d->nightLocation.get());
    EXPECT_TRUE(night->sceneObject()->activeSelf());
    EXPECT_TRUE(night->renderCamera->targetTexture);
    EXPECT_FALSE(night->dateController) << "the night location has the clock only";
    EXPECT_TRUE(night->stageController->animations[0]->isPlaying());

    At(2026, 6, 7, 9, 59);
    scene3d->Show(false, nullptr);
    EXPECT_FALSE(night->sceneObject()->activeSelf());
    EXPECT_FALSE(night->renderCamera->targetTexture) << "the hidden location renders nothing";
    EXPECT_FALSE(night->stageController->animations[0]->isPlaying());
    HomeBgLocationController* day = scene3d->currentController();
    EXPECT_EQ(day, scene3d->daytimeLocation.get());
    EXPECT_TRUE(scene3d->IsRefreshing());
    auto* clock = day->timeController.get();
    EXPECT_EQ(Shown(clock->minute1Objects), 9);

    // The server clock runs on; the display follows within a second.
    now = 61.0f;
    // 61 seconds after 9:59:00 is 10:00:01, so three of the digits must change. The frames give
    // the refresh timer time to run.
    Frames(70);
    EXPECT_EQ(Shown(clock->hour1Objects), 0) << "10:00";
    EXPECT_EQ(Shown(clock->hour10Objects), 1);
    EXPECT_EQ(Shown(clock->minute1Objects), 0);

    scene3d->Hide();
    EXPECT_FALSE(scene3d->IsRefreshing());
    EXPECT_FALSE(scene3d->currentController());
    scene3d->Hide();  // nothing shown: nothing happens
    // Shown again so that Dispose has a running timer to stop.
    scene3d->Show(false, nullptr);
    EXPECT_TRUE(scene3d->IsRefreshing());
    scene3d->Dispose();
    EXPECT_FALSE(scene3d->IsRefreshing());
}

TEST_F(HomeBgSceneControllerTest, EachBackgroundOfTheDayLoadsOnceAndAMissingOneIsSkippedWithALogLine) {
    std::vector<Ovani::Master::HomeUiSetting> settings(3);
    settings[0].HomeBackgroundId = 102;
    settings[1].HomeBackgroundId = 101;
    settings[2].HomeBackgroundId = 102;
    for (auto& s : settings) s.EndAt = 0xFFFFFFFFu;
    Ovani::Utility::UserDataManager::Instance().SetHomeDailySchedule(settings, {}, {}, {});
    Engine::LogCapture log;
    // The fixture's own scenes were initialized before this schedule was set, so a second set
    // under its own locator is needed to load from it.
    auto* day = static_cast<Ovani::HomeBgScenes*>(Ovani::AddHomeBgScene(Engine::SceneObject::Create("Locator2")));
    auto init = day->Initialize();
    ASSERT_TRUE(StepUntil([&] { return init.IsCompleted(); }));
    EXPECT_EQ(day->sceneCount(), 1u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "HomeBg/Scene/hms0102/hms0102.prefab did not load"));
    // The current setting names 102, which did not load: the scene of 101 stands in.
    day->Show(false, nullptr);
    ASSERT_TRUE(day->current());
    EXPECT_EQ(day->current(), day->Scene(101));
    ASSERT_TRUE(day->renderTexture());
    EXPECT_EQ(day->current()->currentController()->renderCamera->targetTexture, day->renderTexture()) << "one texture for the day's scenes";
    EXPECT_EQ(day->renderTexture()->depth(), 24);
    EXPECT_EQ(day->renderTexture()->width(), day->renderTexture()->height());
    EXPECT_TRUE(day->current()->IsRefreshing());
    day->Hide();
    // The scenes keep their current scene after Hide, whereas the controller's currentController
    // is null once hidden.
    EXPECT_FALSE(day->current()->IsRefreshing());
}

}  // namespace
