#pragma once
// The main-thread event queue: any thread queues actions, the main thread runs them when it
// drains the queue (the root scene does so once a frame).
// - RunEvent queues and returns.
// - RunEventBlocking runs the action at once on the main thread; from any other thread it queues
//   the action and returns once the main thread has run it, with the action's exception rethrown
//   to the caller. Each call waits for its own action, so no drain can release it early.
// - ReceiveEvent, on the main thread only, runs actions until the queue is empty (also those
//   queued meanwhile). An exception of a RunEvent action ends the drain and leaves the rest
//   queued for the next one; a blocking call's exception goes to its caller instead.
#include <functional>
#include <memory>
#include <thread>

#include "framework/Singleton.h"

namespace Ovani::Utility {

// A plain singleton of its world: EventDispatcher::Instance().
class EventDispatcher : public Framework::Singleton<EventDispatcher> {
public:
    using EventDelegate = std::function<void()>;

    // The main thread is the thread that creates the dispatcher (its first use).
    EventDispatcher();
    ~EventDispatcher() override;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void RunEvent(EventDelegate eventDelegate);
    void RunEventBlocking(EventDelegate eventDelegate);
    void ReceiveEvent();

    std::thread::id mainThreadId() const { return mainThreadId_; }
    bool IsMainThread() const { return std::this_thread::get_id() == mainThreadId_; }
    size_t pendingCount() const;

    struct Core;

private:
    std::shared_ptr<Core> core_;
    std::thread::id mainThreadId_;
};

}  // namespace Ovani::Utility
