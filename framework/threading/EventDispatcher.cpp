#include "framework/threading/EventDispatcher.h"

#include <deque>
#include <mutex>
#include <stdexcept>

#include "engine/loop/MainThreadQueue.h"

namespace Ovani::Utility {

namespace {

struct Item {
    EventDispatcher::EventDelegate action;
    std::shared_ptr<Engine::SendCompletion> call;  // set for RunEventBlocking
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
        if (item.call) item.call->Finish(true);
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
    auto call = std::make_shared<Engine::SendCompletion>();
    {
        std::lock_guard lock(core_->mutex);
        if (core_->closed) throw std::runtime_error("the event dispatcher has shut down");
        core_->events.push_back(Item{std::move(eventDelegate), call});
    }
    call->Wait("the event dispatcher shut down before the action ran");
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
            item.call->Run(item.action);
            continue;
        }
        if (item.action) item.action();  // its exception ends this drain
    }
}

}  // namespace Ovani::Utility
