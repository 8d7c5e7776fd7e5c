#pragma once
// Main-thread event dispatcher of the sequence library: any thread queues a callback, the main
// thread runs the queue when it calls ReceiveEvent. A blocking caller on another thread returns
// once the drain that ran its callback has finished.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "framework/sequence/Singleton.h"

namespace KORVA::Sequence::Systems {

class EventDispatcher : public Singleton<EventDispatcher> {
public:
    using EventDelegate = std::function<void()>;

    // The thread that creates the dispatcher is its main thread.
    EventDispatcher();

    // Queues the callback, from any thread.
    void RunEvent(EventDelegate eventDelegate);
    // On the main thread: runs the callback at once. Elsewhere: queues it and waits until the
    // main thread has run it.
    void RunEventBlocking(EventDelegate eventDelegate);
    // Main thread only: runs every queued callback, also those queued while it runs, then
    // releases the blocked callers. Off the main thread it only logs a warning.
    void ReceiveEvent();

    bool IsMainThread() const { return std::this_thread::get_id() == mainThreadId_; }

private:
    std::thread::id mainThreadId_;
    std::mutex mutex_;
    std::condition_variable callWait_;
    std::deque<EventDelegate> events_;
    uint64_t completedDrains_ = 0;
};

}  // namespace KORVA::Sequence::Systems
