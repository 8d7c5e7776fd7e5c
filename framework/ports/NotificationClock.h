#pragma once
// The clock local notifications are timed against. The game compares fire moments with its
// server-synchronised time and hands them to the device at its own fixed zone; both belong to
// the app, which provides this port at start-up. Without it, the device's own time and zone are
// used.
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

}  // namespace Framework
