#include "app/SystemTimeManager.h"

#include <algorithm>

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
    // Far beyond any date the calendar can hold; keeps the conversion defined.
    const auto seconds = static_cast<int64_t>(std::min<uint64_t>(time, 253402300799ull));
    systemTime_ = Engine::DateTimeOffset::FromUnixTimeSeconds(seconds).ToOffset(CommonDefine::OvaniTimeZone);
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
