#include "framework/sequence/EventDispatcher.h"

#include "engine/core/Debug.h"

namespace KORVA::Sequence::Systems {

EventDispatcher::EventDispatcher() : mainThreadId_(std::this_thread::get_id()) {}

void EventDispatcher::RunEvent(EventDelegate eventDelegate) {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(std::move(eventDelegate));
}

void EventDispatcher::RunEventBlocking(EventDelegate eventDelegate) {
    if (IsMainThread()) {
        if (eventDelegate) eventDelegate();
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    events_.push_back(std::move(eventDelegate));
    // Whichever drain takes this callback out finishes after the current count; waiting on the
    // count rather than on a reset-and-wait event cannot miss a drain that ends in between.
    const uint64_t queuedAt = completedDrains_;
    callWait_.wait(lock, [&] { return completedDrains_ > queuedAt; });
}

void EventDispatcher::ReceiveEvent() {
    if (!IsMainThread()) {
        Engine::Debug::LogWarning("please call \"ReceiveEvent\" from MainThread.");
        return;
    }
    for (;;) {
        EventDelegate next;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (events_.empty()) {
                ++completedDrains_;
                break;
            }
            next = std::move(events_.front());
            events_.pop_front();
        }
        if (next) next();
    }
    callWait_.notify_all();
}

}  // namespace KORVA::Sequence::Systems
