#include "engine/loop/ThreadPool.h"

#include <algorithm>
#include <exception>

#include "engine/core/Debug.h"
#include "engine/loop/MainThreadQueue.h"
#include "engine/core/World.h"

namespace Engine {
namespace {
thread_local bool t_poolThread = false;
thread_local std::shared_ptr<MainThreadChannel> t_channel;
}  // namespace

ThreadPool::ThreadPool(size_t threads) {
    threads = std::max<size_t>(threads, 1);
    workers_.reserve(threads);
    for (size_t i = 0; i < threads; ++i) workers_.emplace_back([this] { WorkerMain(); });
}

ThreadPool::~ThreadPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    cv_.notify_all();
    for (auto& t : workers_) t.join();
    // Work dropped unstarted no longer holds up its world's end.
    for (Item& item : items_) {
        item.work = nullptr;
        if (item.channel) item.channel->LeavePoolWork();
    }
}

ThreadPool& ThreadPool::Shared() {
    // Never torn down: a worker still blocked on a main thread that is exiting would hang the
    // exit in join, and work running during static destruction could touch what is gone.
    static ThreadPool* pool = new ThreadPool(std::clamp<size_t>(std::thread::hardware_concurrency(), 2, 4));
    return *pool;
}

bool ThreadPool::IsPoolThread() { return t_poolThread; }
std::shared_ptr<MainThreadChannel> ThreadPool::CurrentChannel() { return t_channel; }

void ThreadPool::QueueUserWorkItem(std::function<void()> work) {
    Item item{std::move(work), World::CurrentOrNull(), nullptr};
    if (t_poolThread) {
        // Work queued from work keeps the original submitter's way back.
        item.channel = t_channel;
    } else if (item.world) {
        // Outside the pool, a thread with a world current is that world's main thread.
        if (MainThreadQueue* q = item.world->Find<MainThreadQueue>()) {
            item.channel = q->channel();
        } else {
            item.channel = item.world->Get<MainThreadQueue>().channel();
        }
    }
    // Counted until it has run: the world of that main thread waits for it before it ends.
    if (item.channel) item.channel->EnterPoolWork();
    Push(std::move(item));
}

bool ThreadPool::QueueUserWorkItemFor(World* world, std::shared_ptr<MainThreadChannel> channel,
                                      std::function<void()> work) {
    if (channel && !channel->TryEnterPoolWork()) return false;
    Push(Item{std::move(work), world, std::move(channel)});
    return true;
}

void ThreadPool::Push(Item item) {
    {
        std::lock_guard lock(mutex_);
        items_.push_back(std::move(item));
        pending_.fetch_add(1, std::memory_order_acq_rel);
    }
    cv_.notify_one();
}

void ThreadPool::WorkerMain() {
    t_poolThread = true;
    for (;;) {
        Item item;
        {
            std::unique_lock lock(mutex_);
            cv_.wait(lock, [&] { return stopping_ || !items_.empty(); });
            // At shutdown (process exit) work not yet started is dropped: what it would touch
            // may already be gone.
            if (stopping_) return;
            item = std::move(items_.front());
            items_.pop_front();
        }
        t_channel = item.channel;
        try {
            // A closed channel means the world has gone: never make a dead world current.
            if (item.world && item.channel && !item.channel->closed()) {
                World::Scope scope(*item.world);
                item.work();
            } else {
                item.work();
            }
        } catch (const std::exception& e) {
            Debug::LogException(e);
        } catch (...) {
            Debug::LogError("unhandled non-standard exception on a pool thread");
        }
        t_channel.reset();
        item.work = nullptr;
        if (item.channel) item.channel->LeavePoolWork();
        pending_.fetch_sub(1, std::memory_order_acq_rel);
    }
}

}  // namespace Engine
