#include "engine/loop/SerialQueue.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "engine/core/Debug.h"

namespace Engine {

// Shared with the executor's calls, which may come after the queue has gone (they find it empty).
struct SerialQueue::State {
    Executor executor;
    bool ownThread = false;
    std::mutex mutex;
    std::condition_variable idle;
    std::condition_variable queued;  // wakes the own worker
    bool stopping = false;
    std::thread worker;
    std::deque<std::function<void()>> items;
    bool running = false;
    std::thread::id runner;

    // Runs queued items until none is left. While another thread has an item in hand, `wait`
    // waits for it and goes on; without it the call leaves the rest to that thread, which takes
    // every item before it stops.
    void Run(bool wait) {
        std::unique_lock lock(mutex);
        for (;;) {
            if (running) {
                if (!wait || runner == std::this_thread::get_id()) return;
                idle.wait(lock, [this] { return !running; });
                continue;
            }
            if (items.empty()) return;
            std::function<void()> work = std::move(items.front());
            items.pop_front();
            running = true;
            runner = std::this_thread::get_id();
            lock.unlock();
            try {
                work();
            } catch (const std::exception& e) {
                Debug::LogException(e);
            } catch (...) {
                Debug::LogError("unhandled non-standard exception in a serial queue's work");
            }
            work = nullptr;  // what the item held goes before the next starts
            lock.lock();
            running = false;
            runner = {};
            idle.notify_all();
        }
    }

    void WorkerMain() {
        std::unique_lock lock(mutex);
        for (;;) {
            queued.wait(lock, [this] { return stopping || !items.empty(); });
            if (items.empty()) return;  // stopping, and nothing left
            lock.unlock();
            Run(true);
            lock.lock();
        }
    }
};

SerialQueue::SerialQueue(Executor executor) : state_(std::make_shared<State>()) { state_->executor = std::move(executor); }

SerialQueue::SerialQueue(OwnThread) : state_(std::make_shared<State>()) {
    state_->ownThread = true;
    state_->worker = std::thread([state = state_.get()] { state->WorkerMain(); });
}

SerialQueue::~SerialQueue() {
    Drain();
    if (!state_->ownThread) return;
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->queued.notify_all();
    state_->worker.join();
}

void SerialQueue::Post(std::function<void()> work) {
    {
        std::lock_guard lock(state_->mutex);
        state_->items.push_back(std::move(work));
    }
    if (state_->ownThread) {
        state_->queued.notify_one();
        return;
    }
    if (!state_->executor) {
        state_->Run(true);
        return;
    }
    state_->executor([state = state_] { state->Run(false); });
}

void SerialQueue::Drain() { state_->Run(true); }

void SerialQueue::Clear() {
    std::unique_lock lock(state_->mutex);
    state_->items.clear();
    if (state_->runner == std::this_thread::get_id()) return;
    state_->idle.wait(lock, [this] { return !state_->running; });
}

size_t SerialQueue::pending() const {
    std::lock_guard lock(state_->mutex);
    return state_->items.size() + (state_->running ? 1 : 0);
}

}  // namespace Engine
