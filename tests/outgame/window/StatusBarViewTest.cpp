// The out-game's status bar: the server-adjusted clock and the battery, refreshed on its timer.
#include <string>

#include "OutGameFixture.h"
#include "engine/device/Battery.h"
#include "engine/text/SystemClock.h"

using namespace Ovani;
using namespace Ovani::OutGame;

namespace {

// Opens the out-game through the fixture, changes the battery or the clocks beneath the status
// bar, and reads what its images and text show once its timer has ticked. Services and the hour
// are set up before each test, but entering is left to the test, which takes the bar from what
// Enter returns.
class StatusBarViewTest : public outgame_test::OutGameTest {
protected:
    void SetUp() override {
        StartServices();
        SetHour(12, 0);
    }
    static bool Same(Engine::Color a, Engine::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
};

TEST_F(StatusBarViewTest, TheBatteryGaugeTakesTheLevelItsColourAndTheChargingMark) {
    StatusBarView& bar = *Enter().statusBar;
    EXPECT_TRUE(bar.IsTicking()) << "started with the out-game";
    struct Case {
        float level;
        Engine::BatteryStatus status;
        float fill;
        // A pointer to member names which of the bar's own colours is expected, so the table holds
        // whatever values those fields are given.
        Engine::Color StatusBarView::*colour;
        bool mark;
    };
    // The thresholds show in the neighbours: 0.2 already takes the middle colour while 0.19 is
    // low, and 0.5 is already normal. An unknown level of -1 fills nothing. Only Charging shows
    // the mark; Full does not.
    const Case cases[] = {
        {0.2f, Engine::BatteryStatus::Charging, 0.2f, &StatusBarView::batteryMiddleColor, true},
        {0.5f, Engine::BatteryStatus::Discharging, 0.5f, &StatusBarView::batteryNormalColor, false},
        {0.19f, Engine::BatteryStatus::Full, 0.19f, &StatusBarView::batteryLowColor, false},
        {-1.0f, Engine::BatteryStatus::Unknown, 0.0f, &StatusBarView::batteryLowColor, false},
        {1.0f, Engine::BatteryStatus::NotCharging, 1.0f, &StatusBarView::batteryNormalColor, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.level);
        Engine::Battery::state() = {k.level, k.status};
        Frames(61);  // the next tick
        EXPECT_FLOAT_EQ(bar.batteryGaugeImage->fillAmount(), k.fill);
        EXPECT_TRUE(Same(bar.batteryGaugeImage->color(), bar.*k.colour));
        EXPECT_EQ(bar.batteryChargeImage->enabled(), k.mark);
    }
}

TEST_F(StatusBarViewTest, TheClockShowsTheServerTimeNotTheDevicesAndTurnsOnTheMinute) {
    StatusBarView& bar = *Enter().statusBar;
    // 09:05:59 at the game's zone, refreshed at once.
    Ovani::SystemTimeManager::Instance().SetSystemTime(1767538800ull + 9 * 3600 + 5 * 60 + 59);
    // The time is in the last second of its minute, so a single second of frames is enough to turn
    // the text. Initialize draws without waiting for a tick.
    bar.Initialize();
    EXPECT_EQ(bar.timeText->text(), "09:05");
    world_.Get<Engine::SystemClock>().Advance(Engine::TimeSpan::FromHours(1));
    Frames(30);
    EXPECT_EQ(bar.timeText->text(), "09:05") << "a device clock an hour ahead changes nothing";
    // With the 30 before, this makes 61 frames, just over a second. A bar that followed the device
    // clock would now read 10:06.
    Frames(31);
    EXPECT_EQ(bar.timeText->text(), "09:06");
}

TEST_F(StatusBarViewTest, LayoutSetsColourAndHeightAndVisibilityOnlyAlpha) {
    StatusBarView& bar = *Enter().statusBar;
    bar.Layout(Engine::Color(0, 0, 0, 0), 54.0f);
    EXPECT_EQ(bar.rectTransform->sizeDelta().y, 54.0f);
    EXPECT_EQ(bar.backImage->color().a, 0.0f);
    // Touch blocking is compared with its own earlier value, so the test holds whichever way the
    // bar is configured.
    const bool blocks = bar.canvasGroup->blocksRaycasts();
    bar.SetVisible(false);
    EXPECT_EQ(bar.canvasGroup->alpha(), 0.0f);
    EXPECT_EQ(bar.canvasGroup->blocksRaycasts(), blocks);
}

}  // namespace
