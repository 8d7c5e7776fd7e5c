#pragma once
// The device's notification centre, as a recording stand-in: channels, notifications sent with an
// explicit id and a fire time, their status, cancelling, and which of them have fired. Nothing is
// shown; tests and the debug overlay read back what the game asked for. One per world.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/text/DateTime.h"

namespace Engine {

class World;

enum class NotificationStatus {
    Unavailable = -1,  // the platform cannot tell
    Unknown = 0,       // no notification of that id
    Scheduled = 1,
    Delivered = 2,     // fired and shown
};

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 0;
    bool canBypassDnd = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
    int lockScreenVisibility = 0;
    std::vector<int64_t> vibrationPattern;
};

struct Notification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    int number = 0;
    // Clock time with no zone: the device reads it in its own local time.
    DateTime fireTime;
    bool shouldAutoCancel = false;
    int style = 0;
    bool hasColor = false;
    bool usesStopwatch = false;
    TimeSpan repeatInterval;
    std::string intentData;
    std::string group;
    std::string sortKey;
};

struct SentNotification {
    int id = 0;
    std::string channelId;
    Notification notification;
    NotificationStatus status = NotificationStatus::Scheduled;
};

class NotificationCenter {
public:
    NotificationCenter() = default;
    explicit NotificationCenter(World& world) : world_(&world) {}

    static NotificationCenter& Current();

    // A channel of the same id is replaced.
    void RegisterNotificationChannel(const NotificationChannel& channel);
    // Sending an id again replaces the earlier notification, as the device does. A notification
    // on a channel that was never registered is refused with an error line and not kept.
    void SendNotificationWithExplicitID(const Notification& notification, const std::string& channelId, int id);
    NotificationStatus CheckScheduledNotificationStatus(int id) const;
    void CancelNotification(int id);
    void CancelScheduledNotification(int id);
    void CancelDisplayedNotification(int id);
    void CancelAllScheduledNotifications();
    void CancelAllDisplayedNotifications();
    void CancelAllNotifications();

    // Fires every scheduled notification whose clock time is at or before the given device
    // clock time (the world's local time when not given); returns the ids in firing order.
    std::vector<int> DeliverDue(DateTime deviceClockNow);
    std::vector<int> DeliverDue();
    // A stand-in for a device that has notifications switched off.
    void set_available(bool available) { available_ = available; }

    // --- what the game asked for ---
    const std::vector<NotificationChannel>& channels() const { return channels_; }
    const NotificationChannel* FindChannel(const std::string& id) const;
    // Scheduled and delivered notifications still held, in the order they were sent.
    const std::vector<SentNotification>& notifications() const { return notifications_; }
    const SentNotification* Find(int id) const;
    // Every notification that has fired, in firing order (kept after cancelling).
    const std::vector<SentNotification>& fired() const { return fired_; }
    // Every send, in order (kept after cancelling).
    const std::vector<SentNotification>& sent() const { return sent_; }

private:
    World* world_ = nullptr;
    bool available_ = true;
    std::vector<NotificationChannel> channels_;
    std::vector<SentNotification> notifications_;
    std::vector<SentNotification> fired_;
    std::vector<SentNotification> sent_;
};

}  // namespace Engine
