#pragma once
// Lets an owner that hands work to the thread pool go only once that work has ended, and lets
// the work's way back to the main thread see that its owner has gone.
//
// The owner holds the gate by shared_ptr and so does each coroutine frame that hops to the pool
// for it. The frame enters the gate before the hop (so work still queued counts) and leaves it
// once the pool part has ended, before the hop back: the owner's end (Retire) then waits only for
// pool work, never for a main-thread step, and cannot deadlock against its own thread. After the
// hop back the frame awaits AbandonIfGone() before it touches its owner.
#include <condition_variable>
#include <coroutine>
#include <cstddef>
#include <mutex>

namespace Engine {

class PoolWorkGate {
public:
    // One piece of work in the pool's hands, from construction until Release() or destruction,
    // however its frame ends.
    class Hold {
    public:
        explicit Hold(PoolWorkGate& gate) : gate_(&gate) {
            std::lock_guard lock(gate.mutex_);
            ++gate.inHand_;
        }
        ~Hold() { Release(); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        void Release() {
            if (!gate_) return;
            std::lock_guard lock(gate_->mutex_);
            --gate_->inHand_;
            gate_->idle_.notify_all();
            gate_ = nullptr;
        }

    private:
        PoolWorkGate* gate_;
    };

    // The owner's end: waits until no work is in the pool's hands; from then on Gone() is true.
    void Retire() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return inHand_ == 0; });
        gone_ = true;
    }
    bool Gone() {
        std::lock_guard lock(mutex_);
        return gone_;
    }

    // Awaited on the way back: goes on while the owner lives; once it has gone, destroys the
    // frame unresumed, so it and the frames awaiting it are abandoned as at a world's end (their
    // tasks stay pending) rather than resumed into an owner that is no more.
    struct OwnerCheck {
        PoolWorkGate& gate;
        bool await_ready() { return !gate.Gone(); }
        void await_suspend(std::coroutine_handle<> h) { h.destroy(); }
        void await_resume() const noexcept {}
    };
    OwnerCheck AbandonIfGone() { return {*this}; }

private:
    std::mutex mutex_;
    std::condition_variable idle_;
    size_t inHand_ = 0;
    bool gone_ = false;
};

}  // namespace Engine
