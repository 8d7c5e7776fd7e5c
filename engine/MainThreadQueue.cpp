/*
 * Hands work from other threads to the main thread, either without waiting (Post) or blocking
 * until it ran (Send). Both append to one list under the channel's lock, and a player loop handler
 * takes the whole list and runs it. Send ties its work to a guard, so running, refusing or
 * dropping the work each end the wait. Closing refuses new work and releases the senders whose
 * work is still listed.
 */
#include "engine/MainThreadQueue.h"

#include <condition_variable>
#include <exception>
#include <stdexcept>

#include "engine/Debug.h"
#include "engine/PlayerLoop.h"
#include "engine/World.h"

namespace Engine {
namespace {

// One blocking call's completion: set by the main thread after the work ran, or by the guard
// when the work is dropped unrun (closed queue), so the caller never waits forever.
struct SendState {
    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;
    bool dropped = false;
    std::exception_ptr error;

    // The first call wins: after a normal run the guard's destructor calls this again as a drop,
    // and the check on done keeps the real result.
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

// Shared rather than copied, because std::function needs copyable work: the drop is reported when
// the last holder lets go.
struct SendGuard {
    explicit SendGuard(std::shared_ptr<SendState> s) : state(std::move(s)) {}
    SendGuard(const SendGuard&) = delete;
    SendGuard& operator=(const SendGuard&) = delete;
    ~SendGuard() { state->Finish(true, nullptr); }
    std::shared_ptr<SendState> state;
};

}  // namespace

MainThreadChannel::MainThreadChannel() : mainThread_(std::this_thread::get_id()) {}

bool MainThreadChannel::Post(std::function<void()> fn) {
    {
        std::lock_guard lock(mutex_);
        if (!closed_) {
            items_.push_back(std::move(fn));
            return true;
        }
    }
    // Destroy the refused work outside the lock: its destructor may release a blocked sender.
    fn = nullptr;
    return false;
}

void MainThreadChannel::Send(std::function<void()> fn) {
    // Waiting here would block the thread that has to drain the queue, so the work runs at once
    // and its exception goes straight to the caller.
    if (IsMainThread()) {
        if (fn) fn();
        return;
    }
    auto state = std::make_shared<SendState>();
    {
        // The scope ends the caller's own hold on the guard before the wait; if it lasted longer,
        // refused work would never set done.
        auto guard = std::make_shared<SendGuard>(state);
        Post([guard, fn = std::move(fn)] {
            std::exception_ptr error;
            try {
                if (fn) fn();
            } catch (...) {
                error = std::current_exception();
            }
            guard->state->Finish(false, std::move(error));
        });
    }
    std::unique_lock lock(state->mutex);
    state->cv.wait(lock, [&] { return state->done; });
    if (state->dropped) throw std::runtime_error("the main thread's queue closed before the work ran");
    if (state->error) std::rethrow_exception(state->error);
}

size_t MainThreadChannel::Drain() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // Work posted while the batch runs waits for the next Drain, and the batch runs without
        // the lock, so it may post more.
        batch.swap(items_);
    }
    size_t ran = 0;
    while (!batch.empty()) {
        std::function<void()> fn = std::move(batch.front());
        batch.pop_front();
        ++ran;
        if (!fn) continue;
        try {
            fn();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        } catch (...) {
            Debug::LogError("unhandled non-standard exception in main-thread work");
        }
    }
    return ran;
}

size_t MainThreadChannel::pending() const {
    std::lock_guard lock(mutex_);
    return items_.size();
}

bool MainThreadChannel::closed() const {
    std::lock_guard lock(mutex_);
    return closed_;
}

void MainThreadChannel::Close() {
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        // Moved out and destroyed after the lock is released, as the destructors wake blocked
        // senders and may run other code.
        dropped.swap(items_);
    }
    dropped.clear();
}

MainThreadQueue::MainThreadQueue(World& world) : world_(world), channel_(std::make_shared<MainThreadChannel>()) {
    // The handler holds the channel itself, not this object, and names the thread it runs on as
    // the main one before draining.
    handler_ = world.Get<PlayerLoop>().AddHandler(LoopPhase::MainThreadQueue, [channel = channel_] {
        channel->SetMainThread(std::this_thread::get_id());
        channel->Drain();
    });
}

MainThreadQueue::~MainThreadQueue() {
    channel_->Close();
    if (PlayerLoop* loop = world_.Find<PlayerLoop>()) loop->RemoveHandler(handler_);
}

MainThreadQueue& MainThreadQueue::Current() { return World::Current().Get<MainThreadQueue>(); }

}  // namespace Engine
