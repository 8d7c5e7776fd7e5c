#pragma once
// Awaitable thread hops:
//     co_await TaskUtil::SwitchToThreadPoolAsync();   // the rest runs on a pool thread
//     co_await TaskUtil::SwitchToMainThreadAsync();   // ... and back on the main thread
// The main-thread context is the world's main-thread queue: what is posted to it runs at the
// start of a later frame. On the main thread the switch to it goes on in the same call; the
// switch to the pool always leaves the current thread.
#include <coroutine>
#include <functional>
#include <memory>
#include <thread>

#include "engine/loop/Task.h"

namespace Framework::Utility::Tasks {

struct AwaitableMainThreadDispatcher {
    struct Awaiter {
        bool IsCompleted() const;
        // Posts the continuation to the main-thread context; std::logic_error when there is none.
        void OnCompleted(std::function<void()> continuation) const;
        void GetResult() const {}

        // Awaited, it is the engine's own switch: a frame the main thread's queue refuses (its
        // world has gone) is freed, not resumed with an exception on the thread it hopped from.
        bool await_ready() { return hop.await_ready(); }
        void await_suspend(std::coroutine_handle<> h) { hop.await_suspend(h); }
        void await_resume() const {}

        Engine::MainThreadSwitch hop;
    };

    Awaiter GetAwaiter() const { return {}; }
    Awaiter operator co_await() const { return {}; }

    // Posts d(state) to the main-thread context.
    static void Post(std::function<void(void*)> d, void* state);

    // Makes the calling thread the current world's main thread and its queue the context. The
    // loop does the same whenever it steps; call this where a world is set up on its thread.
    static void InitializeContext();
    // The calling thread's way to its main thread (null when it has none).
    static std::shared_ptr<Engine::MainThreadChannel> context();
    // The current world's main thread (a default id when there is no world).
    static std::thread::id mainThreadId();
};

struct AwaitableThreadPoolDispatcher {
    struct Awaiter {
        bool IsCompleted() const { return false; }
        void OnCompleted(std::function<void()> continuation) const;
        void GetResult() const {}

        bool await_ready() const { return false; }
        void await_suspend(std::coroutine_handle<> h) const {
            OnCompleted([h] { h.resume(); });
        }
        void await_resume() const {}
    };

    Awaiter GetAwaiter() const { return {}; }
    Awaiter operator co_await() const { return {}; }
};

struct TaskUtil {
    static AwaitableMainThreadDispatcher SwitchToMainThreadAsync() { return {}; }
    static AwaitableThreadPoolDispatcher SwitchToThreadPoolAsync() { return {}; }
};

}  // namespace Framework::Utility::Tasks
