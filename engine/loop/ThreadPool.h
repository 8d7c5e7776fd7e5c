#pragma once
// A small fixed pool of worker threads shared by the whole process (it holds no client state).
// Work remembers the world and main-thread channel of whoever queued it, so code on a worker can
// hop back to the right client's main thread.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine {

class World;
class MainThreadChannel;

class ThreadPool {
public:
    explicit ThreadPool(size_t threads);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // The process's pool.
    static ThreadPool& Shared();

    // Queues work. It runs with the submitter's world current and its main-thread channel as
    // the way back; an exception it throws is logged. Until it has run it holds up the end of
    // that world, so what it hands back is freed on the world's own thread.
    void QueueUserWorkItem(std::function<void()> work);
    // Queues work that goes on with pool work which was waiting elsewhere, with that work's world
    // and way back, whatever thread queues it (a task ended by a thread of neither the pool nor
    // a world). False, and nothing is queued, when that world's channel has closed: the world
    // is gone, and what the work would resume belongs to it.
    bool QueueUserWorkItemFor(World* world, std::shared_ptr<MainThreadChannel> channel, std::function<void()> work);

    size_t threadCount() const { return workers_.size(); }
    // Work queued or running now, of every submitter (a headless driver waits on it).
    size_t pendingCount() const { return pending_.load(std::memory_order_acquire); }

    // True on one of this process's pool threads.
    static bool IsPoolThread();
    // On a pool thread: the channel back to the main thread of the work's submitter (may be null).
    static std::shared_ptr<MainThreadChannel> CurrentChannel();

private:
    struct Item {
        std::function<void()> work;
        World* world;
        std::shared_ptr<MainThreadChannel> channel;
    };
    void Push(Item item);
    void WorkerMain();

    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<Item> items_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
    std::atomic<size_t> pending_{0};
};

}  // namespace Engine
