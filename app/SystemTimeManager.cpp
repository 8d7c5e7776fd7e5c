#include "app/SystemTimeManager.h"

#include <string>

#include "app/CommonDefine.h"
#include "engine/Debug.h"
#include "engine/FrameClock.h"
#include "engine/World.h"

namespace App {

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
    const float elapsed = Realtime() - initializedProcessTime_;
    return systemTime_.AddSeconds(elapsed);
}

void SystemTimeManager::SetRealtimeSource(std::function<float()> source) { realtime_ = std::move(source); }

float SystemTimeManager::Realtime() const {
    if (realtime_) return realtime_();
    return static_cast<float>(world_.Get<Engine::FrameClock>().realtimeSinceStartup());
}

}  // namespace App
