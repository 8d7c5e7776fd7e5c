#pragma once
// Engine::Timer(callback, dueMs, periodMs): a timer due by real time that runs its callback on the
// main thread, from the world's main-thread phase. dueMs -1 never fires; periodMs 0 or -1 fires
// once. Real time is the world clock's realtimeSinceStartup, so a test's time source drives it.
// Periods missed during a long frame are caught up in that frame (one tick per elapsed period).
// Destroying the timer disposes it.
#include <cstdint>
#include <functional>
#include <memory>

namespace Engine {

class World;

class Timer {
public:
    static constexpr int64_t Infinite = -1;

    Timer(std::function<void()> callback, int64_t dueMs, int64_t periodMs);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Restarts the timer from now; false once disposed.
    bool Change(int64_t dueMs, int64_t periodMs);
    void Dispose();
    bool disposed() const;

    struct Entry;

private:
    std::shared_ptr<Entry> entry_;
};

}  // namespace Engine
