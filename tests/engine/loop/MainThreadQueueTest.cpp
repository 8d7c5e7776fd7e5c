#include "engine/loop/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/loop/Task.h"
#include "engine/loop/ThreadPool.h"
#include "engine/core/World.h"
#include "engine/loop/LoopFixture.h"

using namespace Engine;

namespace {

using loop_test::CurrentThreadId;
using loop_test::StepUntil;

class MainThreadQueueTest : public loop_test::LoopTest {
protected:
    MainThreadQueueTest() { queue_ = &world_.Get<MainThreadQueue>(); }

    MainThreadQueue* queue_;
};

}  // namespace

TEST_F(MainThreadQueueTest, DrainsInPostOrderAtTheStartOfTheFrame) {
    std::vector<std::string> trace;
    loop().AddHandler(LoopPhase::Input, [&] { trace.push_back("input"); });
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) queue_->Post([&trace, i] { trace.push_back("w" + std::to_string(i)); });
    });
    worker.join();
    queue_->Post([&] {
        trace.push_back("main");
        // Posted during the drain: runs in the next frame's drain.
        queue_->Post([&] { trace.push_back("later"); });
    });
    loop().Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"w0", "w1", "w2", "main", "input"}));
    loop().Step();
    EXPECT_EQ(trace.back(), "input");
    EXPECT_EQ(trace[5], "later");
}

TEST_F(MainThreadQueueTest, SendFromWorkerReturnsAfterTheMainThreadRanIt) {
    const std::thread::id mainId = std::this_thread::get_id();
    std::atomic<int> runs{0};
    std::atomic<bool> returned{false};
    std::thread::id ranOn;
    std::thread worker([&] {
        queue_->Send([&] {
            ranOn = std::this_thread::get_id();
            ++runs;
        });
        EXPECT_EQ(runs.load(), 1);  // the result is there when the call returns
        returned = true;
    });
    EXPECT_TRUE(StepUntil(loop(), [&] { return returned.load(); }));
    worker.join();
    EXPECT_EQ(runs.load(), 1);
    EXPECT_EQ(ranOn, mainId);
}

TEST_F(MainThreadQueueTest, MainThreadExceptionReachesTheBlockedCaller) {
    std::atomic<bool> returned{false};
    std::string caught;
    std::thread worker([&] {
        try {
            queue_->Send([] { throw std::runtime_error("no space left"); });
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
        returned = true;
    });
    EXPECT_TRUE(StepUntil(loop(), [&] { return returned.load(); }));
    worker.join();
    EXPECT_EQ(caught, "no space left");
}

TEST_F(MainThreadQueueTest, SendOnTheMainThreadRunsInline) {
    int runs = 0;
    queue_->Send([&] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_THROW(queue_->Send([] { throw std::logic_error("inline"); }), std::logic_error);
    EXPECT_EQ(queue_->pending(), 0u);
}

TEST(MainThreadQueueLife, ClosingReleasesABlockedSender) {
    auto world = std::make_unique<World>();
    std::shared_ptr<MainThreadChannel> channel = world->Get<MainThreadQueue>().channel();
    std::atomic<bool> released{false};
    std::thread worker([&] {
        EXPECT_THROW(channel->Send([] {}), std::runtime_error);
        released = true;
    });
    while (channel->pending() == 0) std::this_thread::yield();
    world.reset();  // the queue closes with its world
    worker.join();
    EXPECT_TRUE(released.load());
    EXPECT_FALSE(channel->Post([] {}));
}

// A world's end waits for the pool work that may come back to it; a worker sending to it then
// would hold that end up for ever, so sending is refused as the world goes: to a worker already
// waiting and to one that asks afterwards.
TEST(MainThreadQueueLife, APoolWorkerSendingAsItsWorldGoesIsRefusedNotWaitedFor) {
    std::atomic<int> refused{0};
    std::atomic<bool> ending{false};
    auto sendOnce = [&refused](const std::shared_ptr<MainThreadChannel>& channel) {
        try {
            channel->Send([] {});
        } catch (const std::runtime_error&) {
            ++refused;
        }
    };
    {
        World world;
        World::Scope scope(world);
        std::shared_ptr<MainThreadChannel> channel = world.Get<MainThreadQueue>().channel();
        world.Get<loop_test::WorldEnding>().flag = &ending;
        ThreadPool::Shared().QueueUserWorkItem([&sendOnce, channel] { sendOnce(channel); });
        while (channel->pending() == 0) std::this_thread::yield();
        ThreadPool::Shared().QueueUserWorkItem([&sendOnce, &ending, channel] {
            while (!ending.load()) std::this_thread::yield();
            sendOnce(channel);
        });
    }
    EXPECT_EQ(refused.load(), 2);
}

namespace {
// A world service whose flag falls as it goes.
struct Alive {
    std::atomic<bool>* flag = nullptr;
    ~Alive() {
        if (flag) flag->store(false);
    }
};
}  // namespace

// A world's end lets the pool work it waits for end before any other service goes, also one made
// after the main-thread queue: that work may still use it. The work here is held in a send to the
// main thread, which only the world's end releases.
TEST(MainThreadQueueLife, TheWorldsPoolWorkEndsBeforeAnyOfItsServicesGo) {
    std::atomic<bool> serviceAlive{true};
    std::atomic<bool> ended{false};
    std::atomic<bool> sawServiceAlive{false};
    {
        World world;
        World::Scope scope(world);
        std::shared_ptr<MainThreadChannel> channel = world.Get<MainThreadQueue>().channel();
        world.Get<Alive>().flag = &serviceAlive;
        ThreadPool::Shared().QueueUserWorkItem([&, channel] {
            try {
                channel->Send([] {});
            } catch (const std::runtime_error&) {
            }
            sawServiceAlive.store(serviceAlive.load());
            ended.store(true);
        });
        while (channel->pending() == 0) std::this_thread::yield();
    }
    EXPECT_TRUE(ended.load());
    EXPECT_TRUE(sawServiceAlive.load());
}

namespace {

Task<std::vector<std::thread::id>> Hop() {
    std::vector<std::thread::id> ids{CurrentThreadId()};
    co_await SwitchToThreadPool();
    ids.push_back(CurrentThreadId());
    co_await SwitchToThreadPool();  // never completes in place, also on a pool thread
    ids.push_back(CurrentThreadId());
    co_await SwitchToMainThread();
    ids.push_back(CurrentThreadId());
    co_await SwitchToMainThread();  // on the main thread: goes on in the same call
    ids.push_back(CurrentThreadId());
    co_return ids;
}

Task<int> EndOnPool() {
    co_await SwitchToThreadPool();
    co_return 7;
}

Task<void> AwaitPoolTask(std::thread::id& resumedOn, int& value) {
    value = co_await EndOnPool();
    resumedOn = CurrentThreadId();
}

}  // namespace

TEST_F(MainThreadQueueTest, TaskHopsBetweenPoolAndMainThread) {
    const std::thread::id mainId = std::this_thread::get_id();
    auto t = Hop();
    ASSERT_TRUE(StepUntil(loop(), [&] { return t.IsCompleted(); }));
    auto ids = t.Result();
    ASSERT_EQ(ids.size(), 5u);
    EXPECT_EQ(ids[0], mainId);
    EXPECT_NE(ids[1], mainId);
    EXPECT_NE(ids[2], mainId);
    EXPECT_EQ(ids[3], mainId);
    EXPECT_EQ(ids[4], mainId);
}

TEST_F(MainThreadQueueTest, AwaiterOnMainResumesOnMainWhenTheTaskEndsOnThePool) {
    std::thread::id resumedOn;
    int value = 0;
    auto t = AwaitPoolTask(resumedOn, value);
    ASSERT_TRUE(StepUntil(loop(), [&] { return t.IsCompleted(); }));
    EXPECT_EQ(value, 7);
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

TEST(MainThreadSwitchErrors, NoWorldMeansNoMainThread) {
    auto t = []() -> Task<void> { co_await SwitchToMainThread(); }();
    EXPECT_THROW(t.Result(), std::logic_error);
}

TEST_F(MainThreadQueueTest, CompletionFromAnotherThreadResumesTheAwaiterOnMain) {
    TaskCompletionSource<int> source;
    std::thread::id resumedOn;
    int got = 0;
    auto body = [&]() -> Task<void> {
        got = co_await source.task();
        resumedOn = std::this_thread::get_id();
    };
    auto t = body();
    std::thread worker([&] { source.SetResult(9); });
    worker.join();
    EXPECT_FALSE(t.IsCompleted());  // handed to the main thread, not run on the worker
    EXPECT_EQ(queue_->pending(), 1u);
    loop().Step();
    EXPECT_TRUE(t.IsCompletedSuccessfully());
    EXPECT_EQ(got, 9);
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

namespace {
Task<void> PoolAwaitsSource([[maybe_unused]] loop_test::FreedOn freed, TaskCompletionSource<int>& source,
                            std::atomic<bool>& resumedOnPool, int& got) {
    co_await SwitchToThreadPool();
    got = co_await source.task();
    resumedOnPool.store(ThreadPool::IsPoolThread());
    co_await SwitchToMainThread();
}

// Until the pool work has reached its await of the source (true), or a few seconds have passed.
bool AwaitedFromThePool(const TaskCompletionSource<int>& source) {
    auto state = source.task().state();
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        {
            std::lock_guard lock(state->mutex);
            if (!state->waiters.empty()) return true;
        }
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::yield();
    }
}
}  // namespace

// Pool work awaiting a task goes on on the pool when the task ends elsewhere, and still finds its
// way back to its world's main thread: also when a thread of no world (a socket's, a writer's)
// ends the task, which has no way back of its own to give it.
TEST_F(MainThreadQueueTest, AwaiterOnThePoolStaysOnThePoolAndKeepsItsWayBackWhoeverEndsTheTask) {
    for (const bool fromMain : {true, false}) {
        SCOPED_TRACE(fromMain ? "ended on the main thread" : "ended on a thread of no world");
        std::atomic<std::thread::id> freedOn{};
        TaskCompletionSource<int> source;
        std::atomic<bool> resumedOnPool{false};
        int got = 0;
        auto t = PoolAwaitsSource(loop_test::FreedOn(freedOn), source, resumedOnPool, got);
        ASSERT_TRUE(AwaitedFromThePool(source));
        if (fromMain) {
            source.SetResult(4);
        } else {
            std::thread([&source] { source.SetResult(4); }).join();
        }
        ASSERT_TRUE(StepUntil(loop(), [&] { return t.IsCompleted(); }));
        EXPECT_NO_THROW(t.Result());
        EXPECT_EQ(got, 4);
        EXPECT_TRUE(resumedOnPool.load());
        EXPECT_EQ(freedOn.load(), std::this_thread::get_id());
    }
}

// Pool work that awaits a task as its world goes is not what the world waits for (nothing is in
// the pool's hands): a thread of no world that ends the task afterwards frees the frame unresumed
// rather than run the rest of it for a world that is gone. Its task stays pending.
TEST(MainThreadQueueLife, PoolWorkAwaitingATaskAsItsWorldWentIsFreedUnresumedWhenTheTaskEnds) {
    std::atomic<std::thread::id> freedOn{};
    TaskCompletionSource<int> source;
    std::atomic<bool> resumedOnPool{false};
    int got = 0;
    Task<void> t;
    {
        World world;
        World::Scope scope(world);
        world.Get<PlayerLoop>().Step();
        t = PoolAwaitsSource(loop_test::FreedOn(freedOn), source, resumedOnPool, got);
        ASSERT_TRUE(AwaitedFromThePool(source));
    }
    std::thread completer([&source] { source.SetResult(6); });
    const std::thread::id completerId = completer.get_id();
    completer.join();
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (freedOn.load() == std::thread::id{} && std::chrono::steady_clock::now() < limit) std::this_thread::yield();
    EXPECT_FALSE(resumedOnPool.load());
    EXPECT_EQ(got, 0);
    EXPECT_EQ(freedOn.load(), completerId);
    EXPECT_EQ(t.Status(), TaskStatus::Pending);
}
