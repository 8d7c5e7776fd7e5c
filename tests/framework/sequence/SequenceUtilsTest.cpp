/*
 * Checks the sequence helpers for wrapping and power-of-two arithmetic, index tests that accept a
 * null array, and a dispatcher that carries callbacks to the main thread. The arithmetic tests are
 * tables of inputs and expected results. The dispatcher tests open a World and a Scope before they
 * call Instance(), and treat the test's own thread as the main thread: what other threads queue
 * runs when this thread calls ReceiveEvent.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "framework/sequence/ArrayExtensions.h"
#include "framework/sequence/EventDispatcher.h"
#include "framework/sequence/MathUtils.h"

using KORVA::Sequence::ArrayExtensions;
using KORVA::Sequence::Systems::EventDispatcher;
using KORVA::Sequence::Utils::MathUtils;

namespace {

TEST(SequenceMathUtilsTest, PowersOfTwoAndRepeat) {
    struct Pow2 {
        int v, ceil;
        bool isPow2;
    };
    // Zero and negatives round up to 1, and an exact power stays as it is. 1 << 30 is the largest
    // power of two an int can hold.
    for (Pow2 c : {Pow2{-5, 1, false}, Pow2{0, 1, false}, Pow2{1, 1, true}, Pow2{3, 4, false}, Pow2{5, 8, false},
                   Pow2{64, 64, true}, Pow2{1024, 1024, true}, Pow2{1025, 2048, false}, Pow2{1 << 30, 1 << 30, true}}) {
        EXPECT_EQ(MathUtils::CeilToPow2(c.v), c.ceil) << c.v;
        EXPECT_EQ(MathUtils::IsPow2(c.v), c.isPow2) << c.v;
    }
    struct Rep {
        int v, max, result;
    };
    // A negative value counts back from max: -5 gives 4 - 5 % 4 = 3. An exact negative multiple
    // therefore gives max itself, not 0, as -4 gives 4 - 0. With max 0 the value comes back
    // unchanged.
    for (Rep c : {Rep{7, 4, 3}, Rep{-1, 4, 3}, Rep{-5, 4, 3}, Rep{-4, 4, 4}, Rep{-8, 4, 4}, Rep{0, 4, 0}, Rep{5, 0, 5},
                  Rep{INT_MIN, 4, 4}}) {
        EXPECT_EQ(MathUtils::Repeat(c.v, c.max), c.result) << c.v << " " << c.max;
    }
    EXPECT_EQ(MathUtils::RepeatPow2(-1, 8), 7);
    EXPECT_EQ(MathUtils::RepeatPow2(9, 8), 1);
    EXPECT_EQ(MathUtils::SafeDivide(1.0f, 0.0f, -1.0f), -1.0f);
    EXPECT_EQ(MathUtils::SafeDivide(1.0f, 4.0f, -1.0f), 0.25f);
}

TEST(SequenceArrayExtensionsTest, IndexTestedAccess) {
    const std::vector<int>* none = nullptr;
    std::vector<int> values{4, 5};
    for (int i : {-1, 0, 1, 2}) EXPECT_FALSE(ArrayExtensions::IsValidIndex(none, i));
    EXPECT_TRUE(ArrayExtensions::IsValidIndex(values, 1));
    EXPECT_FALSE(ArrayExtensions::IsValidIndex(values, 2));
    EXPECT_FALSE(ArrayExtensions::IsValidIndex(values, -1));
    int v = -1;
    EXPECT_FALSE(ArrayExtensions::TryGetValue(values, 2, v));
    // A failed lookup must leave the out parameter alone, so the -1 set beforehand survives.
    EXPECT_EQ(v, -1);
    EXPECT_TRUE(ArrayExtensions::TryGetValue(values, 1, v));
    EXPECT_EQ(v, 5);
}

TEST(SequenceEventDispatcherTest, BlockingCallersReturnAfterTheMainThreadRanTheirCallback) {
    Engine::World world;
    Engine::World::Scope scope(world);
    EventDispatcher& dispatcher = EventDispatcher::Instance();
    EXPECT_EQ(&dispatcher, &EventDispatcher::Instance());

    // On the main thread a blocking call runs at once.
    int inline_runs = 0;
    dispatcher.RunEventBlocking([&] { ++inline_runs; });
    EXPECT_EQ(inline_runs, 1);

    constexpr int kWorkers = 8;
    std::atomic<int> ran{0};
    std::atomic<int> returned{0};
    // Each worker writes only its own slot, and the slots are read after the joins, so no lock is
    // needed.
    std::vector<int> ranWhenReturned(kWorkers, -1);
    std::vector<std::thread> workers;
    for (int i = 0; i < kWorkers; ++i) {
        workers.emplace_back([&, i] {
            dispatcher.RunEventBlocking([&] { ++ran; });
            // The worker's own callback has run by now, so the count is at least 1. Other
            // callbacks may have raised it further, which is why the check below is not for an
            // exact number.
            ranWhenReturned[static_cast<size_t>(i)] = ran.load();
            ++returned;
        });
    }
    // The main thread keeps draining, as the loop would once per frame.
    while (returned.load() < kWorkers) {
        // Joining before this loop would deadlock, because the workers stay blocked until their
        // callbacks run here.
        dispatcher.ReceiveEvent();
        std::this_thread::yield();
    }
    for (auto& w : workers) w.join();
    EXPECT_EQ(ran.load(), kWorkers);
    for (int r : ranWhenReturned) EXPECT_GE(r, 1);
}

TEST(SequenceEventDispatcherTest, DrainOffTheMainThreadIsRefused) {
    Engine::World world;
    Engine::World::Scope scope(world);
    EventDispatcher& dispatcher = EventDispatcher::Instance();
    int runs = 0;
    dispatcher.RunEvent([&] { ++runs; });
    dispatcher.RunEvent(nullptr);  // an empty entry is dropped
    {
        Engine::LogCapture log;
        std::thread([&] { dispatcher.ReceiveEvent(); }).join();
        EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "please call \"ReceiveEvent\" from MainThread."));
    }
    // The refused drain must keep the queue: the callback has not run yet, and the main thread's
    // drain then runs it once.
    EXPECT_EQ(runs, 0);
    dispatcher.ReceiveEvent();
    EXPECT_EQ(runs, 1);
}

}  // namespace
