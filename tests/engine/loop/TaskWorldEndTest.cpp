// Frames awaiting tasks on a world's main thread when that world ends: freed there, once, before
// any of the world's services go, whoever holds or ends the task afterwards.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/World.h"
#include "engine/loop/LoopFixture.h"
#include "engine/loop/MainThreadQueue.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/loop/Task.h"
#include "engine/loop/ThreadPool.h"

using namespace Engine;

namespace task_world_end {

// What one awaiting frame went through.
struct Seen {
    std::atomic<std::thread::id> freedOn{};
    std::atomic<bool> rosterAlive{true};
    int leftWhileThere = 0;
    std::atomic<int> resumed{0};
};

// Joins its world's roster, a service newer than the world's queue, then awaits the task.
Task<void> JoinsAndAwaits([[maybe_unused]] loop_test::FreedOn freed, Task<void> task, Seen& seen) {
    loop_test::Roster& roster = World::Current().Get<loop_test::Roster>();
    roster.alive = &seen.rosterAlive;
    loop_test::RosterMember member(roster, seen.rosterAlive, seen.leftWhileThere);
    co_await task;
    seen.resumed.fetch_add(1);
}

// A service that holds a completion source until it goes, as a writer or a loader holds its own.
struct SourceKeeper {
    TaskCompletionSource<void> source;
};

size_t Listed(World& world) { return world.Get<MainThreadQueue>().channel()->parkedCount(); }

bool WaitFor(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::yield();
    }
    return true;
}

}  // namespace task_world_end

using namespace task_world_end;

// Whoever holds the task the frame awaits, the world's end frees the frame on the world's thread
// while the services it still refers to stand: never later on a thread of no world that ends or
// drops the task, nor at the end of an older service that drops it once newer ones have gone.
TEST(TaskWorldEnd, AFrameAwaitingATaskIsFreedAtItsWorldsEndOnItsThread) {
    enum class Holder { SetLaterElsewhere, DroppedLaterElsewhere, AnOlderService };
    const std::thread::id mainId = std::this_thread::get_id();
    for (const Holder holder : {Holder::SetLaterElsewhere, Holder::DroppedLaterElsewhere, Holder::AnOlderService}) {
        SCOPED_TRACE(static_cast<int>(holder));
        Seen seen;
        auto source = std::make_unique<TaskCompletionSource<void>>();
        Task<void> waiting;
        {
            World world;
            World::Scope scope(world);
            world.Get<PlayerLoop>().Step();
            Task<void> awaited = source->task();
            if (holder == Holder::AnOlderService) {
                awaited = world.Get<SourceKeeper>().source.task();
                source.reset();
            }
            waiting = JoinsAndAwaits(loop_test::FreedOn(seen.freedOn), awaited, seen);
            world.Get<PlayerLoop>().Run(2);
            ASSERT_EQ(Listed(world), 1u);
        }
        EXPECT_EQ(seen.freedOn.load(), mainId);
        EXPECT_EQ(seen.leftWhileThere, 1) << "freed after the roster it joined had gone";
        if (holder == Holder::SetLaterElsewhere) std::thread([&source] { source->SetResult(); }).join();
        if (holder == Holder::DroppedLaterElsewhere) std::thread([&source] { source.reset(); }).join();
        EXPECT_EQ(seen.freedOn.load(), mainId);
        EXPECT_EQ(seen.resumed.load(), 0);
        EXPECT_EQ(waiting.Status(), TaskStatus::Pending);
    }
}

// A task that can no longer end, dropped by another thread while its world stands, frees the
// main thread's frames awaiting it on that main thread, as their resumption would have run.
TEST(TaskWorldEnd, AFrameWhoseTaskIsDroppedOnAnotherThreadIsFreedOnItsOwn) {
    Seen seen;  // the roster reads it as the world goes
    World world;
    World::Scope scope(world);
    world.Get<PlayerLoop>().Step();
    auto source = std::make_unique<TaskCompletionSource<void>>();
    Task<void> waiting = JoinsAndAwaits(loop_test::FreedOn(seen.freedOn), source->task(), seen);
    std::thread([&source] { source.reset(); }).join();
    EXPECT_EQ(seen.freedOn.load(), std::thread::id{}) << "freed on the thread that dropped the task";
    EXPECT_EQ(Listed(world), 0u);
    EXPECT_EQ(world.Get<MainThreadQueue>().pending(), 1u);
    world.Get<PlayerLoop>().Step();
    EXPECT_EQ(seen.freedOn.load(), std::this_thread::get_id());
    EXPECT_EQ(seen.leftWhileThere, 1);
    EXPECT_EQ(seen.resumed.load(), 0);
    EXPECT_EQ(waiting.Status(), TaskStatus::Pending);
}

// A thread of no world that ends the task just as the awaiter's world ends meets the end before
// or after it reaches the frame: the frame is taken by one of them, and freed once, unresumed, on
// the world's thread (a frame the completion took is waited for and freed with the queue).
TEST(TaskWorldEnd, ATaskEndedElsewhereAsItsAwaitersWorldEndsIsFreedOnceOnTheWorldsThread) {
    const std::thread::id mainId = std::this_thread::get_id();
    for (int round = 0; round < 200; ++round) {
        Seen seen;
        TaskCompletionSource<void> source;
        std::atomic<bool> release{false};
        Task<void> waiting;
        std::thread completer;
        loop_test::EndWorldThenRelease(release, [&](World& world) {
            world.Get<PlayerLoop>().Step();
            waiting = JoinsAndAwaits(loop_test::FreedOn(seen.freedOn), source.task(), seen);
            completer = std::thread([&source, &release] {
                while (!release.load()) std::this_thread::yield();
                source.SetResult();
            });
        });
        completer.join();
        ASSERT_EQ(seen.freedOn.load(), mainId) << "round " << round;
        ASSERT_EQ(seen.leftWhileThere, 1) << "round " << round;
        ASSERT_EQ(seen.resumed.load(), 0) << "round " << round;
    }
}

// A world ended by its own pool work (the work held its last reference) cannot wait for that
// work, but still frees its frames awaiting tasks as it ends, there, before its services go.
TEST(TaskWorldEnd, AWorldEndedFromItsOwnPoolWorkFreesItsAwaitingFramesThere) {
    // A pool of the test's own: its thread ends with the test, and with it the blocks it was given
    // back, which the process's pool would keep to its exit.
    ThreadPool pool(1);
    Seen seen;
    TaskCompletionSource<void> source;
    std::atomic<std::thread::id> endedOn{};
    std::atomic<bool> ended{false};
    Task<void> waiting;
    {
        auto world = std::make_shared<World>();
        World::Scope scope(*world);
        world->Get<PlayerLoop>().Step();
        waiting = JoinsAndAwaits(loop_test::FreedOn(seen.freedOn), source.task(), seen);
        ASSERT_EQ(Listed(*world), 1u);
        pool.QueueUserWorkItem([world = std::move(world), &endedOn, &ended]() mutable {
            endedOn.store(loop_test::CurrentThreadId());
            world.reset();
            ended.store(true);
        });
    }
    ASSERT_TRUE(WaitFor([&] { return ended.load(); }));
    EXPECT_EQ(seen.freedOn.load(), endedOn.load());
    EXPECT_EQ(seen.leftWhileThere, 1);
    source.SetResult();
    EXPECT_EQ(seen.resumed.load(), 0);
    EXPECT_EQ(seen.freedOn.load(), endedOn.load());
}

// The world's list holds an awaiter only while it waits: it leaves as it resumes on its own thread,
// as it is handed there from another, or never joins when the task had already ended; and a
// world whose awaiters all resumed frees none at its end.
TEST(TaskWorldEnd, AnAwaiterIsListedOnlyWhileItWaits) {
    struct Case {
        const char* name;
        bool endBeforeAwait;
        bool quiet;
        std::function<void(TaskCompletionSource<void>&)> end;
    };
    const auto onThisThread = [](TaskCompletionSource<void>& s) { s.SetResult(); };
    const auto elsewhere = [](TaskCompletionSource<void>& s) { std::thread([&s] { s.SetResult(); }).join(); };
    const auto cancelledElsewhere = [](TaskCompletionSource<void>& s) { std::thread([&s] { s.SetCanceled(); }).join(); };
    const Case cases[] = {
        {"ended on its thread", false, false, onThisThread},
        {"ended elsewhere", false, false, elsewhere},
        {"cancelled elsewhere, awaited quietly", false, true, cancelledElsewhere},
        {"ended before the await", true, false, onThisThread},
    };
    Seen seen;
    TaskCompletionSource<void> never;
    Task<void> last;
    {
        World world;
        World::Scope scope(world);
        world.Get<PlayerLoop>().Step();
        int resumed = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            TaskCompletionSource<void> source;
            if (c.endBeforeAwait) c.end(source);
            Task<void> waiting = c.quiet ? [](Task<void> t, int& n) -> Task<void> {
                co_await t.Quiet();
                ++n;
            }(source.task(), resumed)
                                         : [](Task<void> t, int& n) -> Task<void> {
                                               co_await t;
                                               ++n;
                                           }(source.task(), resumed);
            EXPECT_EQ(Listed(world), c.endBeforeAwait ? 0u : 1u);
            if (!c.endBeforeAwait) c.end(source);
            world.Get<PlayerLoop>().Step();
            EXPECT_EQ(Listed(world), 0u);
            EXPECT_TRUE(waiting.IsCompletedSuccessfully());
        }
        EXPECT_EQ(resumed, 4);
        // One that stays waiting is the only one the world's end frees.
        last = JoinsAndAwaits(loop_test::FreedOn(seen.freedOn), never.task(), seen);
        EXPECT_EQ(Listed(world), 1u);
    }
    EXPECT_EQ(seen.freedOn.load(), std::this_thread::get_id());
    EXPECT_EQ(seen.leftWhileThere, 1);
}
