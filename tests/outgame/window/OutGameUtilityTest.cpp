// The game day and week ends and the time formatting the out-game screens share.
#include <gtest/gtest.h>

#include "app/CommonDefine.h"
#include "engine/core/World.h"
#include "outgame/window/OutGameUtility.h"

namespace {

using Ovani::OutGame::OutGameUtility;

// Pins the ends of the game day and week to 04:59:59 in the game's zone, then checks time
// formatting and the marker value whose time stamp is not shown. At builds every zoned time with
// the game's offset, so the table reads as local wall-clock time.
Engine::DateTimeOffset At(int y, int mo, int d, int h, int mi, int s) {
    return Engine::DateTimeOffset(y, mo, d, h, mi, s, Ovani::CommonDefine::OvaniTimeZone);
}

TEST(OutGameUtilityTest, DayAndWeekEndsFallOnTheGameDaysBoundary) {
    struct Case {
        Engine::DateTimeOffset t, day, week;
    };
    // 2026-01-05 is a Monday.
    const Case cases[] = {
        {At(2026, 1, 5, 4, 59, 59), At(2026, 1, 5, 4, 59, 59), At(2026, 1, 5, 4, 59, 59)},
        {At(2026, 1, 5, 5, 0, 0), At(2026, 1, 6, 4, 59, 59), At(2026, 1, 12, 4, 59, 59)},
        {At(2026, 1, 5, 0, 0, 0), At(2026, 1, 5, 4, 59, 59), At(2026, 1, 5, 4, 59, 59)},
        {At(2026, 1, 5, 4, 0, 0), At(2026, 1, 5, 4, 59, 59), At(2026, 1, 5, 4, 59, 59)},
        {At(2026, 1, 4, 23, 0, 0), At(2026, 1, 5, 4, 59, 59), At(2026, 1, 5, 4, 59, 59)},
    };
    // One second separates the first two cases: at Monday 05:00:00 the day end moves from the 5th
    // to the 6th and the week end from the 5th to the 12th. Late Sunday still belongs to the old
    // week, so both its ends fall on Monday morning.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t.ToString());
        EXPECT_EQ(OutGameUtility::TodayEndAt(c.t).ToUnixTimeSeconds(), c.day.ToUnixTimeSeconds());
        EXPECT_EQ(OutGameUtility::ThisWeekEndAt(c.t).ToUnixTimeSeconds(), c.week.ToUnixTimeSeconds());
    }
    // The unsigned forms work at offset 0: 2026-01-05 05:00 UTC+9 is 2026-01-04 20:00 UTC, whose
    // day ends at 2026-01-05 04:59:59 UTC.
    const uint32_t t = static_cast<uint32_t>(At(2026, 1, 5, 5, 0, 0).ToUnixTimeSeconds());
    EXPECT_EQ(OutGameUtility::TodayEndAt(t),
              static_cast<uint32_t>(Engine::DateTimeOffset(2026, 1, 5, 4, 59, 59, Engine::TimeSpan::Zero()).ToUnixTimeSeconds()));
}

TEST(OutGameUtilityTest, UnixZeroFormatsInTheGameZoneAndTheMarkerHidesItsEnd) {
    Engine::World world;
    // The scope is declared after the world and so ends before it.
    Engine::World::Scope scope(world);
    EXPECT_EQ(OutGameUtility::ToDateTimeString(0, "yyyy/MM/dd HH:mm"), "1970/01/01 09:00");
    EXPECT_FALSE(OutGameUtility::ShouldShowTimeStamp(0)) << "before the marker is set only 0 is hidden";
    EXPECT_TRUE(OutGameUtility::ShouldShowTimeStamp(2000000000));
    // Setting the marker replaces the hidden value instead of adding one: 2000000000 is now hidden
    // and 0, hidden until here, is shown.
    OutGameUtility::SetNotShowDateTimeStamp(2000000000);
    EXPECT_FALSE(OutGameUtility::ShouldShowTimeStamp(2000000000));
    EXPECT_TRUE(OutGameUtility::ShouldShowTimeStamp(0));
}

}  // namespace
