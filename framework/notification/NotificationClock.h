#pragma once
// The clock local notifications are timed against. The game compares fire moments with its
// server-synchronised time and hands them to the device at its own fixed zone; both belong to
// the application, which installs an INotificationClock in the world at start-up. Until it
// does, the device's own time and zone are used.
#include <memory>

#include "engine/text/DateTime.h"

namespace Framework {

class INotificationClock {
public:
    virtual ~INotificationClock() = default;
    // The current time, at any offset.
    virtual Engine::DateTimeOffset GetTime() const = 0;
    // The zone a fire moment is read in before its clock time goes to the device.
    virtual Engine::TimeSpan TimeZone() const = 0;
};

// One per world: the installed clock, or the device's when none is.
class NotificationClock final : public INotificationClock {
public:
    // An empty pointer goes back to the device's clock.
    void Install(std::shared_ptr<const INotificationClock> clock) { installed_ = std::move(clock); }

    Engine::DateTimeOffset GetTime() const override {
        return installed_ ? installed_->GetTime() : Engine::DateTimeOffset::Now();
    }
    Engine::TimeSpan TimeZone() const override {
        return installed_ ? installed_->TimeZone() : Engine::CurrentLocalOffset();
    }

private:
    std::shared_ptr<const INotificationClock> installed_;
};

}  // namespace Framework
