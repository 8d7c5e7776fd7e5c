/*
 * Keeps a list of notifications that moves from send to delivery, while two further lists record
 * what was sent and what fired. A send needs a channel registered beforehand and enters
 * notifications_ as Scheduled. DeliverDue turns entries whose time has come to Delivered and
 * copies them to fired_. Cancelling touches notifications_ alone, so the two records outlast it.
 */
#include "engine/device/Notifications.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/text/SystemClock.h"

namespace Engine {

NotificationCenter& NotificationCenter::Current() { return World::Current().Get<NotificationCenter>(); }

// Replacing in place keeps the channel's position in the list. Notifications already sent hold
// just the channel's id, so they need no update.
void NotificationCenter::RegisterNotificationChannel(const NotificationChannel& channel) {
    auto it = std::find_if(channels_.begin(), channels_.end(),
                           [&](const NotificationChannel& c) { return c.id == channel.id; });
    if (it != channels_.end()) {
        *it = channel;
    } else {
        channels_.push_back(channel);
    }
}

// The pointer leads into channels_, so a later registration that grows the vector can leave it
// dangling; use it at once.
const NotificationChannel* NotificationCenter::FindChannel(const std::string& id) const {
    auto it = std::find_if(channels_.begin(), channels_.end(), [&](const NotificationChannel& c) { return c.id == id; });
    return it == channels_.end() ? nullptr : &*it;
}

void NotificationCenter::SendNotificationWithExplicitID(const Notification& notification, const std::string& channelId,
                                                        int id) {
    // Tested before anything is erased, so a refused send leaves an earlier notification of the
    // same id as it was.
    if (!FindChannel(channelId)) {
        Debug::LogError("[Notification] channel is not registered. channel=" + channelId);
        return;
    }
    // Keeps ids unique in notifications_, which lets Find stop at the first match. The new entry
    // goes to the end, so a resent id loses its old place.
    std::erase_if(notifications_, [id](const SentNotification& n) { return n.id == id; });
    SentNotification sent{id, channelId, notification, NotificationStatus::Scheduled};
    notifications_.push_back(sent);
    // This record is a copy of its own, so its status stays Scheduled after the notification is
    // delivered.
    sent_.push_back(std::move(sent));
}

NotificationStatus NotificationCenter::CheckScheduledNotificationStatus(int id) const {
    // Switching notifications off changes this answer alone; sends and deliveries go on as before.
    if (!available_) return NotificationStatus::Unavailable;
    const SentNotification* n = Find(id);
    return n ? n->status : NotificationStatus::Unknown;
}

const SentNotification* NotificationCenter::Find(int id) const {
    auto it = std::find_if(notifications_.begin(), notifications_.end(),
                           [id](const SentNotification& n) { return n.id == id; });
    return it == notifications_.end() ? nullptr : &*it;
}

void NotificationCenter::CancelNotification(int id) {
    std::erase_if(notifications_, [id](const SentNotification& n) { return n.id == id; });
}

void NotificationCenter::CancelScheduledNotification(int id) {
    std::erase_if(notifications_, [id](const SentNotification& n) {
        return n.id == id && n.status == NotificationStatus::Scheduled;
    });
}

void NotificationCenter::CancelDisplayedNotification(int id) {
    std::erase_if(notifications_, [id](const SentNotification& n) {
        return n.id == id && n.status == NotificationStatus::Delivered;
    });
}

void NotificationCenter::CancelAllScheduledNotifications() {
    std::erase_if(notifications_, [](const SentNotification& n) { return n.status == NotificationStatus::Scheduled; });
}

void NotificationCenter::CancelAllDisplayedNotifications() {
    std::erase_if(notifications_, [](const SentNotification& n) { return n.status == NotificationStatus::Delivered; });
}

void NotificationCenter::CancelAllNotifications() { notifications_.clear(); }

std::vector<int> NotificationCenter::DeliverDue(DateTime deviceClockNow) {
    // Pointers into notifications_ hold because nothing is added or removed before the last loop
    // ends.
    std::vector<SentNotification*> due;
    for (SentNotification& n : notifications_) {
        if (n.status == NotificationStatus::Scheduled && n.notification.fireTime.Ticks() <= deviceClockNow.Ticks()) {
            due.push_back(&n);
        }
    }
    // Equal times keep their send order. With ids 1, 2 and 3 sent for ticks 30, 10 and 10, a clock
    // at 30 gives 2, 3, 1, and a clock at 20 gives 2, 3.
    std::stable_sort(due.begin(), due.end(), [](const SentNotification* a, const SentNotification* b) {
        return a->notification.fireTime.Ticks() < b->notification.fireTime.Ticks();
    });
    std::vector<int> ids;
    for (SentNotification* n : due) {
        // Set before the copy, so the entry in fired_ reads Delivered; it also stops the next call
        // from firing this one again.
        n->status = NotificationStatus::Delivered;
        fired_.push_back(*n);
        ids.push_back(n->id);
    }
    return ids;
}

std::vector<int> NotificationCenter::DeliverDue() {
    // The centre's own world comes first, then the current one, and with neither the clock is
    // DateTime::Now.
    World* world = world_ ? world_ : World::CurrentOrNull();
    const DateTime now = world ? world->Get<SystemClock>().Now() : DateTime::Now();
    return DeliverDue(now);
}

}  // namespace Engine
