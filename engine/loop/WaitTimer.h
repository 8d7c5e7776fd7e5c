#pragma once
// Engine::WaitTimer(callback, dueMs, periodMs): Engine::Timer's twin that is due by the world's
// wait clock (WaitClock.h) instead of its frame clock, for a wait that must last as long for the
// player whatever the frames do (a heartbeat, a reply time-out). Like Timer it runs its callback
// on the main thread, from the world's main-thread phase, catches up missed periods and is
// disposed with its destruction.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/loop/Timer.h"

namespace Engine {

class WaitTimer {
public:
    WaitTimer(std::function<void()> callback, int64_t dueMs, int64_t periodMs);
    ~WaitTimer();
    WaitTimer(const WaitTimer&) = delete;
    WaitTimer& operator=(const WaitTimer&) = delete;

    // Restarts the timer from now; false once disposed.
    bool Change(int64_t dueMs, int64_t periodMs);
    void Dispose();
    bool disposed() const;

private:
    std::shared_ptr<Timer::Entry> entry_;
};

}  // namespace Engine
