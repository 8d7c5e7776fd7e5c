/*
 * Checks a static notification scheduler, built on an enum, by scheduling through it and reading
 * the outcome back from the engine's NotificationCenter. The fixture fixes the device clock in
 * 2030 at UTC-5 and provides a game clock set in March 2024 at UTC+9, so mixing up the two shows
 * as a wrong decision or a wrong fire time. The static calls take no world argument, so the world
 * and its scope must be in place before the clocks are set and Initialize() runs. Most checks use
 * StaminaRecover, whose platform id is 1.
 */
#include "framework/notification/LocalNotification.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/device/Notifications.h"
#include "engine/text/DateTime.h"
#include "framework/ports/NotificationClock.h"

namespace {

// The values matter, not the positions: the platform id is the value plus one. The gap between 0
// and 4 would expose an id taken from the position, which would give Other the id 2 and not 5.
enum class NotifyId { StaminaRecover = 0, Other = 4 };
using Notifications = Framework::LocalNotification<NotifyId>;

// 2024-03-01 22:30:00 UTC.
constexpr int64_t kServerNow = 1709332200;

// The game's clock as the application would provide it: a time of its own, far from the
// device's, and a zone of UTC+9.
class FakeGameClock final : public Framework::INotificationClock {
public:
    Engine::DateTimeOffset GetTime() const override { return now; }
    Engine::TimeSpan TimeZone() const override { return zone; }
    // Public, so a test moves the game time by plain assignment while the device clock stays where
    // SetUp() fixed it.
    Engine::DateTimeOffset now = Engine::DateTimeOffset::FromUnixTimeSeconds(kServerNow);
    Engine::TimeSpan zone = Engine::TimeSpan::FromHours(9);
};

class LocalNotificationTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.Get<Engine::SystemClock>().SetFixed(Engine::DateTime(2030, 1, 1, 0, 0, 0, Engine::DateTimeKind::Utc));
        world.Get<Engine::SystemClock>().SetLocalOffset(Engine::TimeSpan::FromHours(-5));
        // The fixture keeps its own shared pointer to the clock, so a test can still change the
        // time or the zone after handing it over.
        world.Provide<Framework::INotificationClock>(clock);
        Notifications::Initialize("Stamina", "Stamina is full");
    }
    Engine::NotificationCenter& center() { return Engine::NotificationCenter::Current(); }

    Engine::World world;
    // Members are built in this order and destroyed in reverse, so the scope opens on a finished
    // world and closes before that world goes away.
    Engine::World::Scope scope{world};
    std::shared_ptr<FakeGameClock> clock = std::make_shared<FakeGameClock>();
};

TEST_F(LocalNotificationTest, InitializeRegistersTheOneChannel) {
    // An assertion that ends the test, because front() on an empty list would be undefined.
    ASSERT_EQ(center().channels().size(), 1u);
    const auto& channel = center().channels().front();
    EXPECT_EQ(channel.id, "LKtPy4K7n85uBcG8");
    EXPECT_EQ(channel.name, "Stamina");
    EXPECT_EQ(channel.description, "Stamina is full");
    EXPECT_EQ(channel.importance, 4);
    // Passes only if all four flags are off.
    EXPECT_FALSE(channel.canBypassDnd || channel.canShowBadge || channel.enableLights || channel.enableVibration);
    EXPECT_EQ(channel.lockScreenVisibility, 0);
}

// Only a fire time strictly before the clock's present is refused; a time equal to it is accepted.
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
        // A notification left from the case before would answer IsScheduled() for this one and
        // hide a refusal, so each case starts from nothing.
        Notifications::Clear();
        Notifications::AddSchedule(NotifyId::StaminaRecover, "t", "x", 1, c.fireAt);
        EXPECT_EQ(Notifications::IsScheduled(NotifyId::StaminaRecover), c.scheduled);
    }
}

TEST_F(LocalNotificationTest, TheProvidedClockDecidesNotTheDeviceClock) {
    // The device is in 2030; the game clock has moved on ten seconds since the server time.
    clock->now = Engine::DateTimeOffset::FromUnixTimeSeconds(kServerNow + 10).ToOffset(clock->zone);
    // Nine seconds after the server time but one second before the moved clock, so it is refused.
    // A fixed server time would have let it through.
    Notifications::AddSchedule(NotifyId::StaminaRecover, "t", "x", 1, kServerNow + 9);
    EXPECT_FALSE(Notifications::IsScheduled(NotifyId::StaminaRecover));
    // Equal to the moved clock, so accepted. By the device's 2030 clock this time is years in the
    // past and would be refused.
    Notifications::AddSchedule(NotifyId::StaminaRecover, "t", "x", 1, kServerNow + 10);
    EXPECT_TRUE(Notifications::IsScheduled(NotifyId::StaminaRecover));
}

TEST_F(LocalNotificationTest, WithoutAProvidedClockTheDeviceTimeAndZoneAreUsed) {
    // Replaces the fixture's clock; a null one counts as no clock at all.
    world.Provide<Framework::INotificationClock>(nullptr);
    const int64_t deviceNow = Engine::DateTimeOffset(Engine::DateTime(2030, 1, 1, 0, 0, 0, Engine::DateTimeKind::Utc))
                                  .ToUnixTimeSeconds();
    // One second before the device time, yet years after the game clock's 2024, so the refusal
    // shows that the game clock is no longer asked.
    Notifications::AddSchedule(NotifyId::StaminaRecover, "t", "x", 1, deviceNow - 1);
    EXPECT_FALSE(Notifications::IsScheduled(NotifyId::StaminaRecover));
    Notifications::AddSchedule(NotifyId::StaminaRecover, "t", "x", 1, deviceNow + 3600);
    // Must hold before the next check, which dereferences Find(1).
    ASSERT_TRUE(Notifications::IsScheduled(NotifyId::StaminaRecover));
    // 01:00 UTC is handed over as 20:00 of the day before at the device's UTC-5.
    EXPECT_EQ(center().Find(1)->notification.fireTime.Ticks(), Engine::DateTime(2029, 12, 31, 20, 0, 0).Ticks());
}

TEST_F(LocalNotificationTest, NotificationContentAndUnzonedFireTime) {
    Notifications::AddSchedule(NotifyId::StaminaRecover, "Title", "Text", 3, kServerNow);
    // Id 1 is StaminaRecover's value 0 plus one.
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
    // The shift to UTC+9 is already in the value and nothing in it says so; whoever reads it has
    // to take it as plain wall time.
    EXPECT_EQ(fire.Kind(), Engine::DateTimeKind::Unspecified);
    // Compares ticks, so that this checks the wall time alone and the kind is left to the check
    // above.
    EXPECT_EQ(fire.Ticks(), Engine::DateTime(2024, 3, 2, 7, 30, 0).Ticks());
}

TEST_F(LocalNotificationTest, PlatformIdIsValuePlusOne) {
    Notifications::AddSchedule(NotifyId::StaminaRecover, "a", "a", 0, kServerNow + 5);
    Notifications::AddSchedule(NotifyId::Other, "b", "b", 0, kServerNow + 5);
    // Value 0 gives id 1 and value 4 gives id 5, while id 0 stays unused.
    EXPECT_NE(center().Find(1), nullptr);
    EXPECT_NE(center().Find(5), nullptr);
    EXPECT_EQ(center().Find(0), nullptr);
}

TEST_F(LocalNotificationTest, AScheduledNotificationIsNeitherReplacedNorMovedUntilCleared) {
    Notifications::AddSchedule(NotifyId::StaminaRecover, "first", "first", 1, kServerNow + 60);
    // Ignored without an error while the first one is pending: neither the text nor the time
    // changes. A caller who wants the new values has to clear first.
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
    // The fire time is 22:31 UTC plus nine hours, 07:31:00, so this call lands exactly on it: a
    // notification is due at its own second, not one later.
    EXPECT_EQ(center().DeliverDue(Engine::DateTime(2024, 3, 2, 7, 31, 0)), std::vector<int>{1});
    EXPECT_EQ(center().CheckScheduledNotificationStatus(1), Engine::NotificationStatus::Delivered);
    EXPECT_FALSE(Notifications::IsScheduled(NotifyId::StaminaRecover));
    ASSERT_EQ(center().fired().size(), 1u);

    // A shown notification blocks nothing: a new one is sent with the same id.
    Notifications::AddSchedule(NotifyId::StaminaRecover, "again", "x", 1, kServerNow + 120);
    EXPECT_TRUE(Notifications::IsScheduled(NotifyId::StaminaRecover));

    // ClearReceived leaves scheduled ones alone.
    Notifications::ClearReceived();
    EXPECT_TRUE(Notifications::IsScheduled(NotifyId::StaminaRecover));
    // The second one was set for 07:32, so by 08:00 it has fired too and ClearReceived() may now
    // remove it.
    center().DeliverDue(Engine::DateTime(2024, 3, 2, 8, 0, 0));
    Notifications::ClearReceived();
    EXPECT_EQ(center().CheckScheduledNotificationStatus(1), Engine::NotificationStatus::Unknown);
}

TEST_F(LocalNotificationTest, UnavailablePlatformCountsAsNotScheduled) {
    // The query must still give an answer when the platform is off, and callers get false.
    center().set_available(false);
    EXPECT_FALSE(Notifications::IsScheduled(NotifyId::StaminaRecover));
}

}  // namespace
