#pragma once
// The server's clock as the game follows it. The last server time is kept at the game's time
// zone and advanced by the engine's real time since start-up, so a change of the device clock
// does not move it. Until the first server time arrives it runs from the device's local time at
// the moment the manager was made. One per world.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/text/DateTime.h"
#include "framework/Singleton.h"

namespace Ovani {

// A plain singleton of the current world: Instance() makes it on first use.
class SystemTimeManager : public Framework::Singleton<SystemTimeManager> {
public:
    SystemTimeManager();

    // `time`: the server's time in Unix seconds. A time the calendar cannot hold at the game's
    // zone is refused with an error line; the last good time stays.
    void SetSystemTime(uint64_t time);
    // The current game time, at the offset of the last stored time; it stops at the calendar's
    // last moment instead of running past it.
    Engine::DateTimeOffset GetTime() const;

    // The real seconds since start-up; the world's frame clock unless replaced (tests).
    void SetRealtimeSource(std::function<float()> source);

    // The hour of the daily reset at the game's time zone.
    static constexpr int DATE_CHANGE_HOUR = 5;

    // True once the game day has changed since the last server time (the first 05:00 at the
    // game's zone strictly after it has been reached); the game API pipeline's fatal error, whose
    // one-button dialog sends the player back to the title, has then been raised.
    bool CheckDateChange();
    // The next daily reset, 05:00 at the game's zone.
    Engine::DateTimeOffset GetNearToResetTime() const;

private:
    float Realtime() const;

    Engine::World& world_;
    std::function<float()> realtime_;
    Engine::DateTimeOffset systemTime_;
    float initializedProcessTime_ = 0.0f;
};

}  // namespace Ovani
