/*
 * Finds the way back to a world's main thread and queues work there or on the shared pool. The
 * lookup in context() runs afresh on each call, so the calling thread decides which queue is used.
 * Completion checks, continuations and Post all rest on it.
 */
#include "framework/threading/TaskUtil.h"

#include <stdexcept>

#include "engine/loop/MainThreadQueue.h"
#include "engine/loop/ThreadPool.h"
#include "engine/core/World.h"

namespace Framework::Utility::Tasks {

std::shared_ptr<Engine::MainThreadChannel> AwaitableMainThreadDispatcher::context() {
    // On a pool thread the pool's answer is final, even when null; the current world is not
    // consulted.
    if (Engine::ThreadPool::IsPoolThread()) return Engine::ThreadPool::CurrentChannel();
    Engine::World* world = Engine::World::CurrentOrNull();
    if (!world) return nullptr;
    if (Engine::MainThreadQueue* q = world->Find<Engine::MainThreadQueue>()) return q->channel();
    return world->Get<Engine::MainThreadQueue>().channel();
}

std::thread::id AwaitableMainThreadDispatcher::mainThreadId() {
    auto c = context();
    return c ? c->mainThreadId() : std::thread::id();
}

void AwaitableMainThreadDispatcher::InitializeContext() {
    Engine::World::Current().Get<Engine::MainThreadQueue>().channel()->SetMainThread(std::this_thread::get_id());
}

// Without a context this is false, so a caller driving the awaiter by hand goes on to OnCompleted,
// which throws.
bool AwaitableMainThreadDispatcher::Awaiter::IsCompleted() const {
    auto c = context();
    return c && c->IsMainThread();
}

void AwaitableMainThreadDispatcher::Awaiter::OnCompleted(std::function<void()> continuation) const {
    auto c = context();
    if (!c) throw std::logic_error("no main-thread context: this thread belongs to no world");
    if (!c->Post(std::move(continuation))) throw std::runtime_error("the main thread's queue has closed");
}

// Queues even when called on the main thread. The state pointer is captured raw, so its target
// must live until d runs.
void AwaitableMainThreadDispatcher::Post(std::function<void(void*)> d, void* state) {
    AwaitableMainThreadDispatcher::Awaiter{}.OnCompleted([d = std::move(d), state] {
        if (d) d(state);
    });
}

void AwaitableThreadPoolDispatcher::Awaiter::OnCompleted(std::function<void()> continuation) const {
    Engine::ThreadPool::Shared().QueueUserWorkItem(std::move(continuation));
}

}  // namespace Framework::Utility::Tasks
