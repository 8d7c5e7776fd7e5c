#pragma once
// The device's local notifications for one enumeration of notification names. Each member's
// value + 1 is its platform id; all of them go through one channel. What is scheduled lives in
// the device's notification centre, not here.
//
// The fire moment is compared with the server-synchronised game time, not the device clock, and
// handed to the platform as the clock time at the game's zone with no zone attached. Both come
// from the world's INotificationClock port, where the application provides its server clock.
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/World.h"
#include "engine/device/Notifications.h"
#include "engine/text/DateTime.h"
#include "engine/text/SystemClock.h"
#include "framework/ports/NotificationClock.h"

namespace Framework {

template <class TIdEnum>
class LocalNotification {
    static_assert(std::is_enum_v<TIdEnum>, "notification ids are an enumeration");

public:
    // Identifies the channel to the platform; not a secret.
    static constexpr const char* ChannelId = "LKtPy4K7n85uBcG8";

    static void Initialize(const std::string& title, const std::string& description) {
        Engine::NotificationChannel channel;
        channel.id = ChannelId;
        channel.name = title;
        channel.description = description;
        channel.importance = 4;  // high
        channel.canBypassDnd = false;
        channel.canShowBadge = false;
        channel.enableLights = false;
        channel.enableVibration = false;
        channel.lockScreenVisibility = 0;
        Center().RegisterNotificationChannel(channel);
    }

    // Scheduled ones first, then those already shown.
    static void Clear() {
        Center().CancelAllScheduledNotifications();
        Center().CancelAllDisplayedNotifications();
    }

    static void ClearReceived() { Center().CancelAllDisplayedNotifications(); }

    // Only a notification still waiting to fire counts.
    static bool IsScheduled(TIdEnum notifyId) {
        return Center().CheckScheduledNotificationStatus(CreateId(notifyId)) == Engine::NotificationStatus::Scheduled;
    }

    // `time`: the fire moment in Unix seconds (UTC). A notification already scheduled is neither
    // replaced nor moved; a moment earlier than the game time is skipped.
    static void AddSchedule(TIdEnum notifyId, const std::string& title, const std::string& text, int badge,
                            int64_t time) {
        if (IsScheduled(notifyId)) return;
        const int id = CreateId(notifyId);
        const INotificationClock* clock = Engine::World::Current().Find<INotificationClock>();
        const Engine::DateTimeOffset now = clock ? clock->GetTime() : Engine::DateTimeOffset::Now();
        const Engine::TimeSpan zone = clock ? clock->TimeZone() : Engine::CurrentLocalOffset();
        const Engine::DateTimeOffset fireAt = Engine::DateTimeOffset::FromUnixTimeSeconds(time).ToOffset(zone);
        if (fireAt < now) return;

        Engine::Notification notification;
        notification.title = title;
        notification.text = text;
        notification.smallIcon = "icon_0";
        notification.largeIcon = "icon_0";
        notification.number = badge;
        notification.fireTime = Engine::DateTime(fireAt.ClockDateTime().Ticks(), Engine::DateTimeKind::Unspecified);
        Center().SendNotificationWithExplicitID(notification, ChannelId, id);
    }

private:
    static int CreateId(TIdEnum id) { return static_cast<int>(id) + 1; }
    static Engine::NotificationCenter& Center() { return Engine::NotificationCenter::Current(); }
};

}  // namespace Framework
