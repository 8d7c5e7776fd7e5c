/*
 * Covers local notifications from scheduling to delivery, and the server-based time they are
 * judged by. A request is compared with the server time advanced by real seconds, then handed to
 * the notification center as a wall-clock time at the game's zone without a zone attached. The
 * fixture stores a server time and registers the channel before each test; the tests then schedule
 * through the static interface and inspect the center of the current world. The remaining tests
 * build their own world and check the time manager alone, mainly at the limits of the calendar.
 */
#include "framework/notification/LocalNotification.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/CommonDefine.h"
#include "app/SystemTimeManager.h"
#include "engine/text/DateTime.h"
#include "engine/text/SystemClock.h"
#include "engine/core/Debug.h"
#include "engine/device/Notifications.h"
#include "engine/core/World.h"

namespace {

// The values matter, since the platform id is derived from them; the gap between 0 and 4 shows
// that the id follows the value and not the position.
enum class NotifyId { StaminaRecover = 0, Other = 4 };
using Notifications = Framework::LocalNotification<NotifyId>;

// 2024-03-01 22:30:00 UTC.
constexpr int64_t kServerNow = 1709332200;

class LocalNotificationTest : public ::testing::Test {
protected:
    // The real-time source goes in before the server time, because storing a server time also
    // notes the real-time reading that later elapsed seconds are counted from.
    void SetUp() override {
        auto& time = App::SystemTimeManager::Instance();
        time.SetRealtimeSource([this] { return realtime; });
        time.SetSystemTime(kServerNow);
        Notifications::Initialize("Stamina", "Stamina is full");
    }
    Engine::NotificationCenter& center() { return Engine::NotificationCenter::Current(); }

    Engine::World world;
    Engine::World::Scope scope{world};
    float realtime = 100.0f;
};

// The channel id checked here must equal the one that sent notifications carry, which the content
// test compares with the same string.
TEST_F(LocalNotificationTest, InitializeRegistersTheOneChannel) {
    ASSERT_EQ(center().channels().size(), 1u);
    const auto& channel = center().channels().front();
    EXPECT_EQ(channel.id, "LKtPy4K7n85uBcG8");
    EXPECT_EQ(channel.name, "Stamina");
    EXPECT_EQ(channel.description, "Stamina is full");
    EXPECT_EQ(channel.importance, 4);
    // The four flags are joined with or, so a single one switched on fails the check.
    EXPECT_FALSE(channel.canBypassDnd || channel.canShowBadge || channel.enableLights || channel.enableVibration);
    EXPECT_EQ(channel.lockScreenVisibility, 0);
}

// Only a fire time strictly before the current server time is refused; one equal to it is still
// accepted.
TEST_F(LocalNotificationTest, ScheduleDecisionsAgainstServerTime) {
    struct Case {
        const char* name;
        int64_t fireAt;
        bool scheduled;
    };
    const Case cases[] = {
        {"one second in the past", kServerNow - 1, false},
        {"exactly now", kServerNow, true},
        {"later", kServerNow + 3600, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A notification that is still scheduled blocks a new one with the same id, so without
        // this the last case would pass on the strength of the one before it.
        Notifications::Clear();
        Notifications::AddSchedule(NotifyId::StaminaRecover, "t", "x", 1, c.fireAt);
        EXPECT_EQ(Notifications::IsScheduled(NotifyId::StaminaRecover), c.scheduled);
    }
}

TEST_F(LocalNotificationTest, GameTimeFollowsRealTimeNotTheDeviceClock) {
    // The device is put in 2030, years after both fire times; if it were consulted, the second
    // request would be refused as well.
    world.Get<Engine::SystemClock>().SetFixed(Engine::DateTime(2030, 1, 1, 0, 0, 0, Engine::DateTimeKind::Utc));
    realtime += 10.0f;  // ten real seconds since the server time was stored
    // The current time is kServerNow + 10 by now, so + 9 lies one second in the past and + 10 is
    // exactly now.
    Notifications::AddSchedule(NotifyId::StaminaRecover, "t", "x", 1, kServerNow + 9);
    EXPECT_FALSE(Notifications::IsScheduled(NotifyId::StaminaRecover));
    Notifications::AddSchedule(NotifyId::StaminaRecover, "t", "x", 1, kServerNow + 10);
    EXPECT_TRUE(Notifications::IsScheduled(NotifyId::StaminaRecover));
}

TEST_F(LocalNotificationTest, NotificationContentAndUnzonedFireTime) {
    Notifications::AddSchedule(NotifyId::StaminaRecover, "Title", "Text", 3, kServerNow);
    // StaminaRecover has the value 0, so the center knows it as 1.
    const Engine::SentNotification* sent = center().Find(1);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->channelId, "LKtPy4K7n85uBcG8");
    EXPECT_EQ(sent->notification.title, "Title");
    EXPECT_EQ(sent->notification.text, "Text");
    EXPECT_EQ(sent->notification.number, 3);
    EXPECT_EQ(sent->notification.smallIcon, "icon_0");
    EXPECT_EQ(sent->notification.largeIcon, "icon_0");
    EXPECT_FALSE(sent->notification.shouldAutoCancel);
    // 22:30 UTC is handed over as 07:30 of the next day, with no zone.
    const Engine::DateTime fire = sent->notification.fireTime;
    // Unspecified means the value carries no hint of its zone: whoever reads it takes 07:30 as its
    // own local time.
    EXPECT_EQ(fire.Kind(), Engine::DateTimeKind::Unspecified);
    EXPECT_EQ(fire.Ticks(), Engine::DateTime(2024, 3, 2, 7, 30, 0).Ticks());
}

// 0 becomes 1 and 4 becomes 5, so id 0 is not used for the first value.
TEST_F(LocalNotificationTest, PlatformIdIsValuePlusOne) {
    Notifications::AddSchedule(NotifyId::StaminaRecover, "a", "a", 0, kServerNow + 5);
    Notifications::AddSchedule(NotifyId::Other, "b", "b", 0, kServerNow + 5);
    EXPECT_NE(center().Find(1), nullptr);
    EXPECT_NE(center().Find(5), nullptr);
    EXPECT_EQ(center().Find(0), nullptr);
}

// A second request for an id that is still scheduled is dropped whole: title, text, number and the
// later fire time are ignored. To change a pending notification, clear first and schedule again.
TEST_F(LocalNotificationTest, AScheduledNotificationIsNeitherReplacedNorMovedUntilCleared) {
    Notifications::AddSchedule(NotifyId::StaminaRecover, "first", "first", 1, kServerNow + 60);
    Notifications::AddSchedule(NotifyId::StaminaRecover, "second", "second", 2, kServerNow + 600);
    ASSERT_EQ(center().sent().size(), 1u);
    EXPECT_EQ(center().Find(1)->notification.title, "first");

    Notifications::Clear();
    EXPECT_FALSE(Notifications::IsScheduled(NotifyId::StaminaRecover));
    Notifications::AddSchedule(NotifyId::StaminaRecover, "second", "second", 2, kServerNow + 600);
    EXPECT_EQ(center().Find(1)->notification.title, "second");
}

TEST_F(LocalNotificationTest, FiredNotificationIsNoLongerScheduled) {
    Notifications::AddSchedule(NotifyId::StaminaRecover, "t", "x", 1, kServerNow + 60);
    // The device reads the unzoned time in its own local time: 07:31 local is after 07:30.
    EXPECT_TRUE(center().DeliverDue(Engine::DateTime(2024, 3, 2, 7, 29, 59)).empty());
    // The fire time is kServerNow + 60, which is 07:31:00, so a notification is due at its exact
    // second and not just after it.
    EXPECT_EQ(center().DeliverDue(Engine::DateTime(2024, 3, 2, 7, 31, 0)), std::vector<int>{1});
    EXPECT_EQ(center().CheckScheduledNotificationStatus(1), Engine::NotificationStatus::Delivered);
    // Scheduled and delivered are separate states; delivery alone ends the first, without any call
    // to Clear.
    EXPECT_FALSE(Notifications::IsScheduled(NotifyId::StaminaRecover));
    ASSERT_EQ(center().fired().size(), 1u);

    // A shown notification blocks nothing: a new one is sent with the same id.
    Notifications::AddSchedule(NotifyId::StaminaRecover, "again", "x", 1, kServerNow + 120);
    EXPECT_TRUE(Notifications::IsScheduled(NotifyId::StaminaRecover));

    // ClearReceived leaves scheduled ones alone.
    Notifications::ClearReceived();
    EXPECT_TRUE(Notifications::IsScheduled(NotifyId::StaminaRecover));
    // The second notification is due at 07:32:00, so by 08:00 it has been delivered and
    // ClearReceived may now remove it.
    center().DeliverDue(Engine::DateTime(2024, 3, 2, 8, 0, 0));
    Notifications::ClearReceived();
    // Once removed, the center has no record of the id left, neither scheduled nor delivered.
    EXPECT_EQ(center().CheckScheduledNotificationStatus(1), Engine::NotificationStatus::Unknown);
}

// With the platform switched off the query still returns an answer, and that answer is false.
TEST_F(LocalNotificationTest, UnavailablePlatformCountsAsNotScheduled) {
    center().set_available(false);
    EXPECT_FALSE(Notifications::IsScheduled(NotifyId::StaminaRecover));
}

TEST(SystemTimeManager, ServerTimeZeroReadsAsNineInTheMorningAtGameZone) {
    Engine::World world;
    Engine::World::Scope scope(world);
    float realtime = 5.0f;
    auto& time = App::SystemTimeManager::Instance();
    time.SetRealtimeSource([&] { return realtime; });
    time.SetSystemTime(0);
    EXPECT_EQ(time.GetTime().Offset().Ticks(), App::CommonDefine::OvaniTimeZone.Ticks());
    EXPECT_EQ(time.GetTime().ClockDateTime().Ticks(), Engine::DateTime(1970, 1, 1, 9, 0, 0).Ticks());
    // The source read 5.0 when the server time was stored, so 7.5 means 2.5 s elapsed; fractions
    // of a second are kept, giving 2500 ms.
    realtime = 7.5f;
    EXPECT_EQ(time.GetTime().ToUnixTimeMilliseconds(), 2500);
}

// A refused value is logged as an error and leaves the stored time alone, so the clock goes on
// from 1000.
TEST(SystemTimeManager, AServerTimePastTheCalendarIsRefused) {
    Engine::World world;
    Engine::World::Scope scope(world);
    auto& time = App::SystemTimeManager::Instance();
    time.SetRealtimeSource([] { return 0.0f; });
    time.SetSystemTime(1000);
    Engine::LogCapture log;
    // The largest unsigned value would turn into -1 as a signed 64-bit number, so the range has to
    // be judged before any such conversion.
    time.SetSystemTime(~0ull);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "[Http] server time out of range: 18446744073709551615"));
    EXPECT_EQ(time.GetTime().ToUnixTimeSeconds(), 1000);
}

// The limit is set by the wall clock at UTC+9, which reaches the end of year 9999 nine hours
// before UTC does. Beyond the last accepted second, elapsed time may still fill up the fraction,
// but then the result sticks at the final tick.
TEST(SystemTimeManager, TheLastAcceptedServerTimeStopsAtTheCalendarsEnd) {
    Engine::World world;
    Engine::World::Scope scope(world);
    float realtime = 0.0f;
    auto& time = App::SystemTimeManager::Instance();
    time.SetRealtimeSource([&] { return realtime; });
    constexpr uint64_t kLastAccepted = 253402268399ull;  // 9999-12-31 23:59:59 at the game's zone
    Engine::LogCapture log;
    time.SetSystemTime(kLastAccepted);
    time.SetSystemTime(kLastAccepted + 1);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "[Http] server time out of range: 253402268400"));
    EXPECT_EQ(time.GetTime().ToUnixTimeSeconds(), static_cast<int64_t>(kLastAccepted));
    realtime = 0.5f;
    EXPECT_EQ(time.GetTime().ToUnixTimeMilliseconds(), static_cast<int64_t>(kLastAccepted) * 1000 + 500);
    // From one second on, the sum no longer fits the calendar; even an infinite reading must give
    // the last tick with the zone kept, and no exception.
    for (float later : {1.0f, 3600.0f, 1e9f, INFINITY}) {
        realtime = later;
        Engine::DateTimeOffset now;
        ASSERT_NO_THROW(now = time.GetTime()) << later;
        EXPECT_EQ(now.ClockDateTime().Ticks(), Engine::DateTime::MaxTicks) << later;
        EXPECT_EQ(now.Offset().Ticks(), App::CommonDefine::OvaniTimeZone.Ticks()) << later;
    }
}

// No server time is stored, so the base is the device's 00:00:01 on the first day; minus 5 s would
// fall before the calendar starts and is held at its first tick.
TEST(SystemTimeManager, AClockSourceRunningBackwardsStopsAtTheCalendarsStart) {
    Engine::World world;
    Engine::World::Scope scope(world);
    auto& clock = world.Get<Engine::SystemClock>();
    clock.SetLocalOffset(Engine::TimeSpan::Zero());
    clock.SetFixed(Engine::DateTime(1, 1, 1, 0, 0, 1, Engine::DateTimeKind::Utc));
    auto& time = App::SystemTimeManager::Instance();
    time.SetRealtimeSource([] { return -5.0f; });
    Engine::DateTimeOffset now;
    ASSERT_NO_THROW(now = time.GetTime());
    EXPECT_EQ(now.UtcTicks(), Engine::DateTime::MinTicks);
}

// Until a server time arrives, the result is the device time plus the whole real-time reading,
// 12:00:00 + 3 s, and it carries the device's offset of two hours, not the game's nine.
TEST(SystemTimeManager, BeforeTheFirstServerTimeItRunsFromTheDeviceTime) {
    Engine::World world;
    Engine::World::Scope scope(world);
    auto& clock = world.Get<Engine::SystemClock>();
    clock.SetLocalOffset(Engine::TimeSpan::FromHours(2));
    clock.SetFixed(Engine::DateTime(2024, 5, 1, 12, 0, 0, Engine::DateTimeKind::Utc));
    auto& time = App::SystemTimeManager::Instance();
    time.SetRealtimeSource([] { return 3.0f; });
    EXPECT_EQ(time.GetTime().Offset().Ticks(), Engine::TimeSpan::FromHours(2).Ticks());
    EXPECT_EQ(time.GetTime().UtcTicks(), Engine::DateTime(2024, 5, 1, 12, 0, 3).Ticks());
}

}  // namespace
