/*
 * Runs Timer and WaitTimer callbacks through one TimerService per world, called from the player
 * loop's main-thread queue phase. The public classes are thin handles on a shared Entry: arming
 * writes due and period into it and lists it with the current world's service. Run then compares
 * the listed entries with their own clock, calls back what has come due and drops what is
 * finished. Disposal just sets a flag on the entry, so a handle may go away while its callback is
 * running.
 */
#include "engine/loop/Timer.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/loop/ClockSlack.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/MainThreadQueue.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/loop/WaitClock.h"
#include "engine/loop/WaitTimer.h"
#include "engine/core/World.h"

namespace Engine {

struct Timer::Entry {
    std::function<void()> callback;
    double due = 0.0;       // real seconds; negative: not armed
    double period = 0.0;    // 0: once
    bool disposed = false;
    bool onWaitClock = false;  // a WaitTimer's
};

namespace {

// A long stall must not turn into an unbounded burst of ticks.
constexpr int kMaxCatchUp = 100;

class TimerService {
public:
    explicit TimerService(World& world) : world_(world) {
        // Work posted from other threads runs before due timers: the rank puts the queue first.
        handler_ = world.Get<PlayerLoop>().AddHandler(LoopPhase::MainThreadQueue, [this] { Run(); },
                                                      LoopRank::Timers);
    }
    // The handler captures this, so it must be removed before the service goes; the loop may
    // already be gone, hence Find and the null test.
    ~TimerService() {
        if (PlayerLoop* loop = world_.Find<PlayerLoop>()) loop->RemoveHandler(handler_);
    }
    TimerService(const TimerService&) = delete;
    TimerService& operator=(const TimerService&) = delete;

    // Change re-adds a timer that may still be listed; the search keeps one listing per entry.
    void Add(const std::shared_ptr<Timer::Entry>& e) {
        if (std::find(entries_.begin(), entries_.end(), e) == entries_.end()) entries_.push_back(e);
    }
    double now(bool onWaitClock) {
        if (onWaitClock) return world_.Get<WaitClock>().Now();
        return world_.Get<FrameClock>().realtimeSinceStartup();
    }

private:
    void Run() {
        const double frameNow = now(false);
        const double waitNow = now(true);
        // Timers made or changed by a callback are looked at from the next frame.
        std::vector<std::shared_ptr<Timer::Entry>> batch = entries_;
        // The batch is a copy that shares ownership: a callback may destroy its own timer or add
        // others without upsetting this loop or freeing the function being run.
        for (auto& e : batch) {
            const double t = e->onWaitClock ? waitNow : frameNow;
            int ticks = 0;
            while (!e->disposed && e->due >= 0.0 && ClockReached(t, e->due)) {
                // due moves on before the callback, so a Change made inside it has the last word.
                // With period 0.5, due 10.0 and t 11.2, ticks run for 10.0, 10.5 and 11.0, and due
                // ends at 11.5.
                if (e->period > 0.0) {
                    e->due += e->period;
                    // On the 100th tick the remaining backlog is dropped: due jumps to one period
                    // past t.
                    if (++ticks >= kMaxCatchUp) e->due = std::max(e->due, t + e->period);
                } else {
                    e->due = -1.0;
                }
                try {
                    if (e->callback) e->callback();
                } catch (const std::exception& ex) {
                    Debug::LogException(ex);
                } catch (...) {
                    Debug::LogError("unhandled non-standard exception in a timer callback");
                }
            }
        }
        // A one-shot timer re-armed by its own callback has a due of 0 or more again and survives
        // this sweep.
        std::erase_if(entries_, [](const auto& e) { return e->disposed || e->due < 0.0; });
    }

    World& world_;
    std::vector<std::shared_ptr<Timer::Entry>> entries_;
    PlayerLoop::HandlerId handler_ = 0;
};

// Arms (or disarms) an entry from now on its own clock.
bool ArmEntry(const std::shared_ptr<Timer::Entry>& entry, int64_t dueMs, int64_t periodMs) {
    if (entry->disposed) return false;
    // Thrown before the entry is written, so a rejected Change leaves the old schedule running.
    if (dueMs < -1 || periodMs < -1) throw std::out_of_range("timer times must be -1 or more");
    TimerService& service = World::Current().Get<TimerService>();
    entry->period = periodMs > 0 ? periodMs / 1000.0 : 0.0;
    entry->due = dueMs >= 0 ? service.now(entry->onWaitClock) + dueMs / 1000.0 : -1.0;
    if (entry->due >= 0.0) service.Add(entry);
    return true;
}

std::shared_ptr<Timer::Entry> MakeEntry(std::function<void()> callback, int64_t dueMs, int64_t periodMs, bool onWaitClock) {
    auto entry = std::make_shared<Timer::Entry>();
    entry->callback = std::move(callback);
    entry->onWaitClock = onWaitClock;
    ArmEntry(entry, dueMs, periodMs);
    return entry;
}

}  // namespace

Timer::Timer(std::function<void()> callback, int64_t dueMs, int64_t periodMs)
    : entry_(MakeEntry(std::move(callback), dueMs, periodMs, false)) {}
Timer::~Timer() { Dispose(); }
bool Timer::Change(int64_t dueMs, int64_t periodMs) { return ArmEntry(entry_, dueMs, periodMs); }
void Timer::Dispose() {
    if (entry_) entry_->disposed = true;
}
bool Timer::disposed() const { return entry_->disposed; }

WaitTimer::WaitTimer(std::function<void()> callback, int64_t dueMs, int64_t periodMs)
    : entry_(MakeEntry(std::move(callback), dueMs, periodMs, true)) {}
WaitTimer::~WaitTimer() { Dispose(); }
bool WaitTimer::Change(int64_t dueMs, int64_t periodMs) { return ArmEntry(entry_, dueMs, periodMs); }
void WaitTimer::Dispose() {
    if (entry_) entry_->disposed = true;
}
bool WaitTimer::disposed() const { return entry_->disposed; }

}  // namespace Engine
