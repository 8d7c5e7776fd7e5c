#include "framework/threading/EventDispatcher.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <stdexcept>


namespace Ovani::Utility {

namespace {

// One blocking call: finished after its action ran (or when the dispatcher goes unrun).
struct BlockingCall {
    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;
    bool dropped = false;
    std::exception_ptr error;

    void Finish(bool wasDropped, std::exception_ptr e) {
        {
            std::lock_guard lock(mutex);
            if (done) return;
            done = true;
            dropped = wasDropped;
            error = std::move(e);
        }
        cv.notify_all();
    }
};

struct Item {
    EventDispatcher::EventDelegate action;
    std::shared_ptr<BlockingCall> call;  // set for RunEventBlocking
};

}  // namespace

struct EventDispatcher::Core {
    mutable std::mutex mutex;
    std::deque<Item> events;
    bool closed = false;
};

EventDispatcher::EventDispatcher() : core_(std::make_shared<Core>()), mainThreadId_(std::this_thread::get_id()) {}

EventDispatcher::~EventDispatcher() {
    std::deque<Item> left;
    {
        std::lock_guard lock(core_->mutex);
        core_->closed = true;
        left.swap(core_->events);
    }
    for (auto& item : left) {
        if (item.call) item.call->Finish(true, nullptr);
    }
}

size_t EventDispatcher::pendingCount() const {
    std::lock_guard lock(core_->mutex);
    return core_->events.size();
}

void EventDispatcher::RunEvent(EventDelegate eventDelegate) {
    std::lock_guard lock(core_->mutex);
    if (core_->closed) return;
    core_->events.push_back(Item{std::move(eventDelegate), nullptr});
}

void EventDispatcher::RunEventBlocking(EventDelegate eventDelegate) {
    if (IsMainThread()) {
        // Never queue on the main thread: it would wait for a drain only it can run.
        if (eventDelegate) eventDelegate();
        return;
    }
    auto call = std::make_shared<BlockingCall>();
    {
        std::lock_guard lock(core_->mutex);
        if (core_->closed) throw std::runtime_error("the event dispatcher has shut down");
        core_->events.push_back(Item{std::move(eventDelegate), call});
    }
    std::unique_lock lock(call->mutex);
    call->cv.wait(lock, [&] { return call->done; });
    if (call->dropped) throw std::runtime_error("the event dispatcher shut down before the action ran");
    if (call->error) std::rethrow_exception(call->error);
}

void EventDispatcher::ReceiveEvent() {
    if (!IsMainThread()) return;
    for (;;) {
        Item item;
        {
            std::lock_guard lock(core_->mutex);
            if (core_->events.empty()) return;
            item = std::move(core_->events.front());
            core_->events.pop_front();
        }
        if (item.call) {
            std::exception_ptr error;
            try {
                if (item.action) item.action();
            } catch (...) {
                error = std::current_exception();
            }
            item.call->Finish(false, std::move(error));
            continue;
        }
        if (item.action) item.action();  // its exception ends this drain
    }
}

}  // namespace Ovani::Utility
