/*
 * Keeps time as UTC ticks and derives local time by adding a stored offset; a fixed time wins over
 * a source, and a source over the machine's clock.
 */
#include "engine/text/SystemClock.h"

#include <chrono>
#include <ctime>

#include "engine/core/World.h"

namespace Engine {

SystemClock::SystemClock() : localOffset_(MachineLocalOffset()) {}

int64_t SystemClock::WallUtcTicks() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    // A tick is 100 nanoseconds, so 1,000 ns become 10 ticks.
    int64_t ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
    return ticks + DateTime::UnixEpochTicks;
}

TimeSpan SystemClock::MachineLocalOffset() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return TimeSpan::Zero();
    return TimeSpan(static_cast<int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond);
}

DateTime SystemClock::UtcNow() const {
    int64_t t = fixed_ ? *fixed_ : source_ ? source_() : WallUtcTicks();
    if (t < DateTime::MinTicks) t = DateTime::MinTicks;
    if (t > DateTime::MaxTicks) t = DateTime::MaxTicks;
    return DateTime(t, DateTimeKind::Utc);
}

DateTime SystemClock::Now() const {
    int64_t t = UtcNow().Ticks() + localOffset_.Ticks();
    if (t < DateTime::MinTicks) t = DateTime::MinTicks;
    if (t > DateTime::MaxTicks) t = DateTime::MaxTicks;
    return DateTime(t, DateTimeKind::Local);
}

void SystemClock::SetFixed(DateTime time) {
    // Stored as UTC: with an offset of +2 h, a local 12:00 is kept as 10:00. Changing the offset
    // later moves Now but not UtcNow.
    fixed_ = time.Kind() == DateTimeKind::Utc ? time.Ticks() : time.Ticks() - localOffset_.Ticks();
}

void SystemClock::Advance(TimeSpan span) {
    // A running clock is first frozen at its present time, so it no longer ticks by itself after
    // this call.
    if (!fixed_) fixed_ = UtcNow().Ticks();
    *fixed_ += span.Ticks();
}

SystemClock* SystemClock::Current() {
    World* world = World::CurrentOrNull();
    return world ? &world->Get<SystemClock>() : nullptr;
}

TimeSpan CurrentLocalOffset() {
    if (SystemClock* clock = SystemClock::Current()) return clock->LocalOffset();
    return SystemClock::MachineLocalOffset();
}

}  // namespace Engine
