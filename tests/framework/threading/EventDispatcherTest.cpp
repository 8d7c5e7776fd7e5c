/*
 * Checks a dispatcher that queues actions from any thread and runs them when the main thread calls
 * ReceiveEvent. RunEvent returns after queuing, while RunEventBlocking holds a worker until its
 * action has run, has thrown or the dispatcher is destroyed. Most tests use a dispatcher of their
 * own; the last two go through the per-world Instance(). Workers that block can be joined only
 * after the main thread has drained or destroyed the dispatcher, so that step comes before each
 * such join.
 */
#include "framework/threading/EventDispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/loop/ThreadPool.h"

using Ovani::Utility::EventDispatcher;

namespace {

// Drains until done() holds; false when that takes more than a few seconds.
template <class F>
bool DrainUntil(EventDispatcher& d, F done) {
    // The deadline turns a lost wakeup into a failed test instead of a hang. The condition is
    // tested before the clock, so one that already holds succeeds even after the limit.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        d.ReceiveEvent();
        std::this_thread::yield();
    }
    return true;
}

}  // namespace

TEST(EventDispatcher, DrainRunsEverythingQueuedInOrderIncludingWhatTheDrainQueues) {
    EventDispatcher d;
    std::vector<std::string> trace;
    // The worker is joined before the main thread drains, so the queue order is fixed and trace
    // needs no lock.
    std::thread worker([&] {
        d.RunEvent([&] { trace.push_back("a"); });
        d.RunEvent(nullptr);  // queued, then skipped
        d.RunEvent([&] {
            trace.push_back("b");
            d.RunEvent([&] { trace.push_back("queued by b"); });
        });
        d.ReceiveEvent();  // not the main thread: does nothing
    });
    worker.join();
    EXPECT_TRUE(trace.empty());
    // Two callbacks and the null entry make 3. The action that b queues does not exist until b
    // runs.
    EXPECT_EQ(d.pendingCount(), 3u);
    d.ReceiveEvent();
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b", "queued by b"}));
    EXPECT_EQ(d.pendingCount(), 0u);
}

TEST(EventDispatcher, ThrowingEventEndsTheDrainAndTheRestRunsNextTime) {
    EventDispatcher d;
    std::vector<std::string> trace;
    d.RunEvent([&] {
        trace.push_back("A");
        throw std::runtime_error("A failed");
    });
    d.RunEvent([&] { trace.push_back("B"); });
    EXPECT_THROW(d.ReceiveEvent(), std::runtime_error);
    EXPECT_EQ(trace, (std::vector<std::string>{"A"}));
    // A has already left the queue although it threw, so this drain starts at B and A is not
    // repeated.
    d.ReceiveEvent();
    EXPECT_EQ(trace, (std::vector<std::string>{"A", "B"}));
}

TEST(EventDispatcher, BlockingOnTheMainThreadRunsInline) {
    EventDispatcher d;
    int runs = 0;
    d.RunEventBlocking(nullptr);
    d.RunEventBlocking([&] { ++runs; });
    EXPECT_EQ(runs, 1);
    // Run inline, the action throws straight through to its caller, and nothing is left in the
    // queue.
    EXPECT_THROW(d.RunEventBlocking([] { throw std::logic_error("own caller"); }), std::logic_error);
    EXPECT_EQ(d.pendingCount(), 0u);
}

// Eight workers block at once while the main thread drains: each returns after its own action
// ran exactly once on the main thread, and reads what the action computed.
TEST(EventDispatcher, BlockingCallersFromWorkersReturnAfterTheirActionRan) {
    EventDispatcher d;
    const std::thread::id mainId = std::this_thread::get_id();
    constexpr int kWorkers = 8;
    std::atomic<int> returned{0};
    // The main thread writes runs and the workers write answers, one slot for each worker. Both
    // are read only after the joins.
    std::vector<int> runs(kWorkers, 0);
    std::vector<int> answers(kWorkers, -1);
    std::atomic<bool> wrongThread{false};
    std::vector<std::thread> workers;
    for (int i = 0; i < kWorkers; ++i) {
        workers.emplace_back([&, i] {
            int computed = -1;
            // The action writes to computed on the worker's stack from the main thread. That is
            // valid only because the call does not return before the action has ended.
            d.RunEventBlocking([&, i] {
                if (std::this_thread::get_id() != mainId) wrongThread = true;
                ++runs[i];
                computed = i * 10;
            });
            answers[i] = computed;
            ++returned;
        });
    }
    EXPECT_TRUE(DrainUntil(d, [&] { return returned.load() == kWorkers; }));
    for (auto& w : workers) w.join();
    EXPECT_FALSE(wrongThread.load());
    for (int i = 0; i < kWorkers; ++i) {
        EXPECT_EQ(runs[i], 1) << i;
        EXPECT_EQ(answers[i], i * 10) << i;
    }
}

// A blocking action that throws hands its exception to the blocked caller instead of leaving it
// to read a result that was never computed; the drain goes on.
TEST(EventDispatcher, BlockingActionExceptionReachesTheWorker) {
    EventDispatcher d;
    std::atomic<bool> returned{false};
    std::string caught;
    bool after = false;
    std::thread worker([&] {
        try {
            d.RunEventBlocking([] { throw std::runtime_error("free space unknown"); });
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
        returned = true;
    });
    while (d.pendingCount() == 0) std::this_thread::yield();
    // The throwing action is known to be queued by now, so this one stands behind it and runs only
    // if the drain carries on past the exception.
    d.RunEvent([&] { after = true; });
    EXPECT_NO_THROW(d.ReceiveEvent());
    worker.join();
    EXPECT_TRUE(returned.load());
    EXPECT_EQ(caught, "free space unknown");
    EXPECT_TRUE(after);
}

// The main thread never drains here, so the blocked call can end only through the destructor,
// which makes it throw instead of returning as if the action had run.
TEST(EventDispatcher, ShutdownReleasesABlockedCaller) {
    auto d = std::make_unique<EventDispatcher>();
    std::atomic<bool> threw{false};
    std::thread worker([&] {
        try {
            d->RunEventBlocking([] {});
        } catch (const std::runtime_error&) {
            threw = true;
        }
    });
    while (d->pendingCount() == 0) std::this_thread::yield();
    // Destroyed only after the entry shows up in the queue, so the destructor meets a caller that
    // has already posted its action.
    d.reset();
    worker.join();
    EXPECT_TRUE(threw.load());
}

TEST(EventDispatcher, InstanceIsPerWorld) {
    Engine::World a, b;
    EventDispatcher* da;
    {
        Engine::World::Scope s(a);
        da = &EventDispatcher::Instance();
        EXPECT_EQ(&EventDispatcher::Instance(), da);
    }
    Engine::World::Scope s(b);
    EXPECT_NE(&EventDispatcher::Instance(), da);
}

namespace {
// Each N makes a distinct type, so each Get in the fold below asks the world for a different
// service.
template <int N>
struct Bystander {
    int n = N;
};
template <int... N>
void MakeBystanders(Engine::World& world, std::integer_sequence<int, N...>) {
    (world.Get<Bystander<N>>(), ...);
}
}  // namespace

// Pool work posts through the world's dispatcher while the main thread keeps creating other
// services; every post arrives. Under ThreadSanitizer this shows an unsynchronised service read.
TEST(EventDispatcher, PoolWorkPostsWhileTheMainThreadCreatesServices) {
    Engine::World world;
    Engine::World::Scope scope(world);
    EventDispatcher& d = EventDispatcher::Instance();
    Engine::ThreadPool pool(4);
    constexpr int kItems = 8;
    constexpr int kPosts = 200;
    std::atomic<int> begun{0};
    std::atomic<int> finished{0};
    int ran = 0;  // main thread only
    for (int i = 0; i < kItems; ++i) {
        pool.QueueUserWorkItem([&] {
            ++begun;
            // The work item opens no Scope itself, yet Instance() has to lead to this world's
            // dispatcher, or the posts would be missing from the final count. The increments run
            // in the main thread's drain, so a plain int is enough.
            for (int k = 0; k < kPosts; ++k) EventDispatcher::Instance().RunEvent([&ran] { ++ran; });
            ++finished;
        });
    }
    while (begun.load() == 0) std::this_thread::yield();
    // At least one work item has begun, so creating these 120 services can overlap with the
    // lookups on the pool threads.
    MakeBystanders(world, std::make_integer_sequence<int, 120>{});
    // The order of the two tests matters: once all items have finished no new post can come, so an
    // empty queue seen after that stays empty.
    EXPECT_TRUE(DrainUntil(d, [&] { return finished.load() == kItems && d.pendingCount() == 0; }));
    d.ReceiveEvent();
    // 8 items with 200 posts each make 1600; a smaller number means a lost post.
    EXPECT_EQ(ran, kItems * kPosts);
}
