#pragma once
// The game's fixed settings shared across screens.
#include "engine/text/DateTime.h"

namespace Ovani {

struct CommonDefine {
    // The game's time zone: every day boundary, schedule and notification time is read at UTC+9,
    // whatever zone the device is in.
    static constexpr Engine::TimeSpan OvaniTimeZone = Engine::TimeSpan(9 * Engine::TimeSpan::TicksPerHour);
};

}  // namespace Ovani
