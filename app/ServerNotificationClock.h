#pragma once
// Local notifications are timed against the server's clock and handed to the device at the
// game's zone. The notification manager provides this as the world's notification clock.
#include "app/CommonDefine.h"
#include "app/SystemTimeManager.h"
#include "framework/ports/NotificationClock.h"

namespace Ovani {

class ServerNotificationClock final : public Framework::INotificationClock {
public:
    // Reads the manager on every call: a disposed manager is replaced by a fresh one.
    Engine::DateTimeOffset GetTime() const override { return SystemTimeManager::Instance().GetTime(); }
    Engine::TimeSpan TimeZone() const override { return CommonDefine::OvaniTimeZone; }
};

}  // namespace Ovani
