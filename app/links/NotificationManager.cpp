/*
 * Schedules the stamina notification when the application pauses or quits or this component is
 * destroyed, and clears it on resume. Several of these exits can follow one another, so
 * _isScheduled lets only the first act; a resume lowers it, and the next pause schedules again
 * with the recovery time held by then.
 */
#include "app/links/NotificationManager.h"

#include <memory>

#include "app/ServerNotificationClock.h"
#include "engine/core/World.h"
#include "framework/notification/LocalNotification.h"

namespace Ovani {

namespace {
using Notifications = Framework::LocalNotification<NotificationManager::NotificationId>;
constexpr const char* kTitle = "オヴァニ";
}  // namespace

NotificationManager::ScheduleStaminaRecoverParam& NotificationManager::ScheduleStaminaRecoverParam::Current() {
    return Engine::World::Current().Get<ScheduleStaminaRecoverParam>();
}

void NotificationManager::Awake() {
    SingletonComponent::Awake();
    // Notifications fire at server time, handed to the device at the game's zone.
    Engine::World::Current().Provide<Framework::INotificationClock>(std::make_shared<ServerNotificationClock>());
    Notifications::Initialize(kTitle, kTitle);
    _isScheduled = false;
    Notifications::Clear();
}

void NotificationManager::OnDestroy() {
    ScheduleNotification();
    SingletonComponent::OnDestroy();
}

void NotificationManager::OnApplicationPause(bool paused) {
    if (paused) {
        ScheduleNotification();
    } else {
        ClearNotification();
    }
}

void NotificationManager::OnApplicationQuit() { ScheduleNotification(); }

void NotificationManager::ScheduleNotification() {
    if (_isScheduled) return;
    // Raised before the option is read: a pause with the option off counts as handled too, and
    // later exits do nothing until ClearNotification lowers the flag.
    _isScheduled = true;
    const ScheduleStaminaRecoverParam& param = ScheduleStaminaRecoverParam::Current();
    if (!param.IsActive) return;
    Notifications::AddSchedule(NotificationId::StaminaRecover, kTitle, "スタミナが全回復しました", 1,
                               param.StaminaRecoverTime);
}

void NotificationManager::ClearNotification() {
    _isScheduled = false;
    Notifications::Clear();
}

}  // namespace Ovani
