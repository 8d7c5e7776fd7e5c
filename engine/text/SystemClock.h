#pragma once
// The per-world wall clock and device zone that DateTime::Now and the local conversions read.
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/text/DateTime.h"

namespace Engine {

// What time it is and what the device's zone is, per world. The client reads the wall clock and
// the machine's offset; tests set a fixed time and advance it.
class SystemClock {
public:
    SystemClock();

    DateTime UtcNow() const;
    DateTime Now() const;  // local, Kind Local
    TimeSpan LocalOffset() const { return localOffset_; }

    // A source of UTC ticks (called on every UtcNow); empty restores the wall clock.
    void SetSource(std::function<int64_t()> utcTicks) { source_ = std::move(utcTicks); }
    // Stops the clock at the given instant (its kind is honoured: Local and Unspecified are
    // taken as local time); Advance moves a stopped clock.
    void SetFixed(DateTime utc);
    void Advance(TimeSpan span);
    // The device's offset from UTC; the machine's own by default.
    void SetLocalOffset(TimeSpan offset) { localOffset_ = offset; }

    // The current world's clock, or nullptr when no world is current.
    static SystemClock* Current();
    // The wall clock's UTC ticks and the machine's offset, for when no world is current.
    static int64_t WallUtcTicks();
    static TimeSpan MachineLocalOffset();

private:
    std::function<int64_t()> source_;
    std::optional<int64_t> fixed_;
    TimeSpan localOffset_;
};

// The local offset the conversions use: the current world's, else the machine's.
TimeSpan CurrentLocalOffset();

}  // namespace Engine
