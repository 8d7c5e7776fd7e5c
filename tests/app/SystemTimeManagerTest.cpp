/*
 * Checks the server-based game clock at its limits, and local notifications that are scheduled
 * through it. The time manager adds the real seconds since the last server time was stored,
 * refuses server times beyond the calendar and holds its results within it. Each test makes its
 * own world and scope, so no server time carries over from another test. The last test connects
 * the two sides: it provides the server clock to the notification code and follows one request to
 * its fire time.
 */
#include "app/SystemTimeManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/CommonDefine.h"
#include "app/ServerNotificationClock.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/device/Notifications.h"
#include "engine/text/DateTime.h"
#include "framework/notification/LocalNotification.h"

namespace {

TEST(SystemTimeManager, ServerTimeZeroReadsAsNineInTheMorningAtGameZone) {
    Engine::World world;
    Engine::World::Scope scope(world);
    float realtime = 5.0f;
    auto& time = Ovani::SystemTimeManager::Instance();
    // Captures the local by reference, so changing realtime later in the test moves the clock at
    // once, without another call.
    time.SetRealtimeSource([&] { return realtime; });
    time.SetSystemTime(0);
    EXPECT_EQ(time.GetTime().Offset().Ticks(), Ovani::CommonDefine::OvaniTimeZone.Ticks());
    EXPECT_EQ(time.GetTime().ClockDateTime().Ticks(), Engine::DateTime(1970, 1, 1, 9, 0, 0).Ticks());
    // 7.5 now minus 5.0 at the time of storing leaves 2.5 s after the epoch.
    realtime = 7.5f;
    EXPECT_EQ(time.GetTime().ToUnixTimeMilliseconds(), 2500);
}

TEST(SystemTimeManager, AServerTimePastTheCalendarIsRefused) {
    Engine::World world;
    Engine::World::Scope scope(world);
    auto& time = Ovani::SystemTimeManager::Instance();
    time.SetRealtimeSource([] { return 0.0f; });
    time.SetSystemTime(1000);
    // Starts after the valid time is stored, so the captured error belongs to the refused value
    // below.
    Engine::LogCapture log;
    time.SetSystemTime(~0ull);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "[Http] server time out of range: 18446744073709551615"));
    EXPECT_EQ(time.GetTime().ToUnixTimeSeconds(), 1000);
}

// Two limits meet here: SetSystemTime refuses the first second past the calendar, while GetTime
// holds the result at the last tick when elapsed time carries an accepted value over the end.
TEST(SystemTimeManager, TheLastAcceptedServerTimeStopsAtTheCalendarsEnd) {
    Engine::World world;
    Engine::World::Scope scope(world);
    float realtime = 0.0f;
    auto& time = Ovani::SystemTimeManager::Instance();
    time.SetRealtimeSource([&] { return realtime; });
    constexpr uint64_t kLastAccepted = 253402268399ull;  // 9999-12-31 23:59:59 at the game's zone
    Engine::LogCapture log;
    time.SetSystemTime(kLastAccepted);
    time.SetSystemTime(kLastAccepted + 1);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "[Http] server time out of range: 253402268400"));
    EXPECT_EQ(time.GetTime().ToUnixTimeSeconds(), static_cast<int64_t>(kLastAccepted));
    // Half a second still fits behind 23:59:59, so it must show up in full and not be cut off
    // early.
    realtime = 0.5f;
    EXPECT_EQ(time.GetTime().ToUnixTimeMilliseconds(), static_cast<int64_t>(kLastAccepted) * 1000 + 500);
    for (float later : {1.0f, 3600.0f, 1e9f, INFINITY}) {
        realtime = later;
        Engine::DateTimeOffset now;
        ASSERT_NO_THROW(now = time.GetTime()) << later;
        // The wall clock at the game's zone is what stops at the maximum; in UTC the same instant
        // is nine hours earlier.
        EXPECT_EQ(now.ClockDateTime().Ticks(), Engine::DateTime::MaxTicks) << later;
        EXPECT_EQ(now.Offset().Ticks(), Ovani::CommonDefine::OvaniTimeZone.Ticks()) << later;
    }
}

TEST(SystemTimeManager, AClockSourceRunningBackwardsStopsAtTheCalendarsStart) {
    Engine::World world;
    Engine::World::Scope scope(world);
    auto& clock = world.Get<Engine::SystemClock>();
    clock.SetLocalOffset(Engine::TimeSpan::Zero());
    // One second after the calendar's start with a source at -5 s would give -4 s, which no date
    // can hold. The zero offset above keeps local time and UTC at the same limit.
    clock.SetFixed(Engine::DateTime(1, 1, 1, 0, 0, 1, Engine::DateTimeKind::Utc));
    auto& time = Ovani::SystemTimeManager::Instance();
    time.SetRealtimeSource([] { return -5.0f; });
    Engine::DateTimeOffset now;
    ASSERT_NO_THROW(now = time.GetTime());
    EXPECT_EQ(now.UtcTicks(), Engine::DateTime::MinTicks);
}

TEST(SystemTimeManager, BeforeTheFirstServerTimeItRunsFromTheDeviceTime) {
    Engine::World world;
    Engine::World::Scope scope(world);
    auto& clock = world.Get<Engine::SystemClock>();
    clock.SetLocalOffset(Engine::TimeSpan::FromHours(2));
    clock.SetFixed(Engine::DateTime(2024, 5, 1, 12, 0, 0, Engine::DateTimeKind::Utc));
    auto& time = Ovani::SystemTimeManager::Instance();
    time.SetRealtimeSource([] { return 3.0f; });
    // The device's own offset is reported as long as no server time is known; the game's zone
    // applies only after the first one.
    EXPECT_EQ(time.GetTime().Offset().Ticks(), Engine::TimeSpan::FromHours(2).Ticks());
    EXPECT_EQ(time.GetTime().UtcTicks(), Engine::DateTime(2024, 5, 1, 12, 0, 3).Ticks());
}

// Notifications scheduled through the installed server clock follow the server time advanced by
// real time, whatever the device clock says, and go out at the game's zone.
TEST(ServerNotificationClock, NotificationsFollowServerTimeNotTheDeviceClock) {
    // The value 0 leads to the platform id 1, which is looked up at the end.
    enum class NotifyId { StaminaRecover = 0 };
    using Notifications = Framework::LocalNotification<NotifyId>;
    constexpr int64_t kServerNow = 1709332200;  // 2024-03-01 22:30:00 UTC
    Engine::World world;
    Engine::World::Scope scope(world);
    world.Get<Engine::SystemClock>().SetFixed(Engine::DateTime(2030, 1, 1, 0, 0, 0, Engine::DateTimeKind::Utc));
    // Provided before any server time is stored, yet the requests below follow the one stored
    // afterwards, so the clock has to ask the time manager when it is used and not when it is
    // built.
    world.Provide<Framework::INotificationClock>(std::make_shared<Ovani::ServerNotificationClock>());
    Notifications::Initialize("Stamina", "Stamina is full");
    float realtime = 100.0f;
    auto& time = Ovani::SystemTimeManager::Instance();
    time.SetRealtimeSource([&] { return realtime; });
    // Stored while realtime reads 100, which makes 110 below mean ten seconds later.
    time.SetSystemTime(kServerNow);
    realtime += 10.0f;  // ten real seconds since the server time was stored

    Notifications::AddSchedule(NotifyId::StaminaRecover, "t", "x", 1, kServerNow + 9);
    // The refused request leaves nothing scheduled, so it does not block the next one with the
    // same id.
    EXPECT_FALSE(Notifications::IsScheduled(NotifyId::StaminaRecover));
    Notifications::AddSchedule(NotifyId::StaminaRecover, "t", "x", 1, kServerNow + 10);
    ASSERT_TRUE(Notifications::IsScheduled(NotifyId::StaminaRecover));
    // 22:30:10 UTC is handed over as 07:30:10 of the next day, with no zone.
    const Engine::DateTime fire = Engine::NotificationCenter::Current().Find(1)->notification.fireTime;
    EXPECT_EQ(fire.Ticks(), Engine::DateTime(2024, 3, 2, 7, 30, 10).Ticks());
}

}  // namespace
