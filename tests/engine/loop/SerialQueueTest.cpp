// The serial queue: items run one at a time in queue order, whichever thread the executor lends;
// a drain waits for the item in hand and runs the rest itself; a clear drops what has not
// started. On the shared pool the items run on its workers while the poster goes on.
#include "engine/loop/SerialQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/loop/ThreadPool.h"

namespace {

using Engine::SerialQueue;

// An executor that keeps what it is lent until the test runs it.
struct ManualExecutor {
    std::vector<std::function<void()>> lent;
    SerialQueue::Executor executor() {
        return [this](std::function<void()> fn) { lent.push_back(std::move(fn)); };
    }
    void RunAll() {
        auto jobs = std::move(lent);
        lent.clear();
        for (auto& job : jobs) job();
    }
};

TEST(SerialQueueTest, ManualExecutorRunsInOrderAndADrainDoesNotWaitForIt) {
    ManualExecutor manual;
    std::vector<int> ran;
    {
        SerialQueue queue(manual.executor());
        for (int i = 0; i < 3; ++i) queue.Post([&ran, i] { ran.push_back(i); });
        EXPECT_TRUE(ran.empty());
        EXPECT_EQ(queue.pending(), 3u);
        EXPECT_EQ(manual.lent.size(), 3u);
        // The executor's first call runs everything queued; the others find nothing.
        auto first = std::move(manual.lent.front());
        manual.lent.erase(manual.lent.begin());
        first();
        EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
        manual.RunAll();
        EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));

        // A drain runs what is queued on its own thread, the executor never having come round.
        queue.Post([&ran] { ran.push_back(3); });
        queue.Drain();
        EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3}));
        EXPECT_EQ(queue.pending(), 0u);

        // A clear drops what has not started.
        queue.Post([&ran] { ran.push_back(99); });
        queue.Clear();
        EXPECT_EQ(queue.pending(), 0u);
        // What the queue leaves when it goes is run then.
        queue.Post([&ran] { ran.push_back(4); });
    }
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
    // Lent after the queue went: nothing left, nothing touched.
    manual.RunAll();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(SerialQueueTest, WithoutAnExecutorEachItemRunsAtOnceAndAThrowIsLoggedAndTheQueueGoesOn) {
    SerialQueue queue;
    std::vector<int> ran;
    Engine::LogCapture log;
    queue.Post([] { throw std::runtime_error("disk gone"); });
    queue.Post([&ran, &queue] {
        // An item's own drain returns rather than wait for itself.
        queue.Drain();
        ran.push_back(1);
    });
    EXPECT_EQ(ran, (std::vector<int>{1}));
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "disk gone"));
    EXPECT_EQ(queue.pending(), 0u);
}

// One item in hand on the queue's thread until the test lets it go.
struct Gate {
    std::mutex mutex;
    std::condition_variable cv;
    bool entered = false, open = false;
    void Hold() {
        std::unique_lock lock(mutex);
        entered = true;
        cv.notify_all();
        cv.wait(lock, [this] { return open; });
    }
    void WaitEntered() {
        std::unique_lock lock(mutex);
        cv.wait(lock, [this] { return entered; });
    }
    void Open() {
        std::lock_guard lock(mutex);
        open = true;
        cv.notify_all();
    }
    // Opens from another thread a little later, while the test waits on the queue.
    std::thread OpenSoon() {
        return std::thread([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            Open();
        });
    }
};

// On the shared pool's kind of executor and on a worker of the queue's own: items run in order,
// one at a time, off the posting thread; a drain waits for the one in hand; a clear waits for it
// too, and what it dropped never runs.
void RunsInOrderOffThePostingThread(SerialQueue& queue) {
    Gate gate;
    // Touched by the items only: the queue's hand-over orders them.
    std::vector<int> ran;
    std::atomic<int> running{0}, most{0};
    const std::thread::id poster = std::this_thread::get_id();
    std::atomic<bool> onPoster{false};
    queue.Post([&gate] { gate.Hold(); });
    gate.WaitEntered();
    for (int i = 0; i < 200; ++i) {
        queue.Post([&, i] {
            most = std::max(most.load(), ++running);
            ran.push_back(i);
            --running;
        });
    }
    EXPECT_GE(queue.pending(), 1u);
    std::thread opener = gate.OpenSoon();
    queue.Drain();
    opener.join();
    EXPECT_EQ(queue.pending(), 0u);
    ASSERT_EQ(ran.size(), 200u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(ran[static_cast<size_t>(i)], i);
    EXPECT_EQ(most.load(), 1);

    Gate second;
    queue.Post([&second, &onPoster, poster] {
        onPoster = std::this_thread::get_id() == poster;
        second.Hold();
    });
    second.WaitEntered();
    EXPECT_FALSE(onPoster.load());
    bool dropped = false;
    queue.Post([&dropped] { dropped = true; });
    std::thread opener2 = second.OpenSoon();
    queue.Clear();
    opener2.join();
    EXPECT_EQ(queue.pending(), 0u);
    queue.Drain();
    EXPECT_FALSE(dropped);
}

TEST(SerialQueueTest, OnAPoolItemsRunInOrderOneAtATime) {
    Engine::ThreadPool pool(4);
    SerialQueue queue([&pool](std::function<void()> fn) { pool.QueueUserWorkItem(std::move(fn)); });
    RunsInOrderOffThePostingThread(queue);
}

TEST(SerialQueueTest, OnItsOwnThreadItemsRunInOrderAndTheRestRunsBeforeItGoes) {
    std::vector<int> ran;
    {
        // The gate outlives the queue: the worker may still be on its way out of Hold when the
        // test has opened it, and the queue's going waits for that.
        Gate gate;
        SerialQueue queue{SerialQueue::OwnThread{}};
        RunsInOrderOffThePostingThread(queue);
        queue.Post([&gate] { gate.Hold(); });
        gate.WaitEntered();
        for (int i = 0; i < 3; ++i) queue.Post([&ran, i] { ran.push_back(i); });
        gate.Open();
    }
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
}

}  // namespace
