#include "app/SystemTimeManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/CommonDefine.h"
#include "engine/core/Debug.h"
#include "engine/loop/FrameClock.h"
#include "engine/core/World.h"
#include "engine/text/SystemClock.h"
#include "pipeline/HttpConnectionManager.h"

namespace Ovani {

SystemTimeManager::SystemTimeManager() : world_(Engine::World::Current()) {
    const Engine::SystemClock& clock = world_.Get<Engine::SystemClock>();
    systemTime_ = Engine::DateTimeOffset(clock.UtcNow(), Engine::TimeSpan::Zero()).ToOffset(clock.LocalOffset());
}

void SystemTimeManager::SetSystemTime(uint64_t time) {
    // The reply comes from outside: a time past the calendar's end is refused and the last good
    // time kept, rather than thrown into the reply handler.
    constexpr uint64_t kLastCalendarSecond = 253402300799ull;  // 9999-12-31 23:59:59 UTC
    if (time > kLastCalendarSecond - 9 * 3600) {
        Engine::Debug::LogError("[Http] server time out of range: " + std::to_string(time));
        return;
    }
    systemTime_ = Engine::DateTimeOffset::FromUnixTimeSeconds(static_cast<int64_t>(time))
                      .ToOffset(CommonDefine::OvaniTimeZone);
    initializedProcessTime_ = Realtime();
    Engine::Debug::Log("日付を設定しました: " + systemTime_.ToString());
}

Engine::DateTimeOffset SystemTimeManager::GetTime() const {
    const double elapsed = Realtime() - initializedProcessTime_;
    if (std::isnan(elapsed)) return systemTime_;
    // A server time accepted near the calendar's end keeps running with real time, and GetTime is
    // read all through the game: past the end it stays at the last representable moment rather
    // than throwing from every caller. The comparison is in whole milliseconds, as AddSeconds
    // rounds, so it is exact.
    constexpr int64_t kTicksPerMs = Engine::TimeSpan::TicksPerMillisecond;
    const int64_t clock = systemTime_.Ticks();
    const int64_t utc = systemTime_.UtcTicks();
    const int64_t roomAhead = Engine::DateTime::MaxTicks - std::max(clock, utc);
    const int64_t roomBehind = std::min(clock, utc) - Engine::DateTime::MinTicks;
    const double millis = std::trunc(elapsed * 1000.0 + (elapsed >= 0 ? 0.5 : -0.5));
    if (millis > static_cast<double>(roomAhead / kTicksPerMs)) return systemTime_.AddTicks(roomAhead);
    if (millis < -static_cast<double>(roomBehind / kTicksPerMs)) return systemTime_.AddTicks(-roomBehind);
    return systemTime_.AddSeconds(elapsed);
}

void SystemTimeManager::SetRealtimeSource(std::function<float()> source) { realtime_ = std::move(source); }

float SystemTimeManager::Realtime() const {
    if (realtime_) return realtime_();
    return static_cast<float>(world_.Get<Engine::FrameClock>().realtimeSinceStartup());
}

namespace {

// 05:00 of the clock date of `t`, at the game's zone.
Engine::DateTimeOffset ResetOf(const Engine::DateTime& date) {
    return Engine::DateTimeOffset(date.AddHours(SystemTimeManager::DATE_CHANGE_HOUR), CommonDefine::OvaniTimeZone);
}

}  // namespace

bool SystemTimeManager::CheckDateChange() {
    const Engine::TimeSpan resetHour(DATE_CHANGE_HOUR, 0, 0);
    Engine::DateTime boundary = systemTime_.Date();
    if (systemTime_.TimeOfDay() >= resetHour) boundary = boundary.AddDays(1);
    const Engine::DateTimeOffset next = ResetOf(boundary);
    const Engine::DateTimeOffset now = GetTime();
    Engine::Debug::Log("[Http] 日付変更のチェックを行います now: " + now.ToString() + " next: " + next.ToString());
    if (now < next) return false;
    Engine::Debug::Log("[Http] 日付変更を検知しました");
    // The pipeline's fatal error: one dialog whose OK reboots to the title.
    world_.Get<Network::HttpConnectionManager>().FatalError("日付が変わりました\nタイトルへ戻ります", "日付更新", false);
    return true;
}

Engine::DateTimeOffset SystemTimeManager::GetNearToResetTime() const {
    const Engine::DateTimeOffset now = GetTime();
    const Engine::DateTime today = now.Date();
    if (now.Hour() < DATE_CHANGE_HOUR) return ResetOf(today);
    return ResetOf(today.AddDays(1));
}

}  // namespace Ovani
