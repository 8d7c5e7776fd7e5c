/*
 * Checks an async lock built on a counting semaphore: awaiting LockAsync takes one count and
 * yields a releaser that gives it back. Critical is the shared coroutine that holds the lock
 * across one frame, and the fixture's Step advances the player loop so that waiting coroutines go
 * on. The tests follow the count through queuing, cancellation, repeated disposal and a lock that
 * is never claimed.
 */
#include "framework/threading/SemaphoreUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/loop/PlayerLoop.h"
#include "engine/core/World.h"

using Framework::Threading::SemaphoreSlim;
using Ovani::Utility::SemaphoreUtil;

namespace {

// Holds the lock for one frame while it appends to the trace.
Engine::Task<void> Critical(SemaphoreSlim& s, std::vector<std::string>& trace, std::string name,
                            Engine::CancellationToken token = {}) {
    // The releaser lives in the coroutine frame, so the count goes back when the body ends, after
    // "out" is recorded. A cancelled wait throws here, and nothing is traced.
    auto releaser = co_await SemaphoreUtil::LockAsync(s, token);
    trace.push_back(name + " in");
    co_await Engine::NextFrame();
    trace.push_back(name + " out");
}

class SemaphoreUtilTest : public ::testing::Test {
protected:
    SemaphoreUtilTest() : scope_(world_) {}
    void Step(int n = 1) { world_.Get<Engine::PlayerLoop>().Run(n); }
    Engine::World world_;
    // Declared after world_ because members are built in this order and destroyed in reverse, so
    // the scope never outlives its world.
    Engine::World::Scope scope_;
};

}  // namespace

TEST_F(SemaphoreUtilTest, ScopesRunOneAtATimeInArrivalOrder) {
    SemaphoreSlim s(1, 1);
    std::vector<std::string> trace;
    auto a = Critical(s, trace, "a");
    auto b = Critical(s, trace, "b");
    auto c = Critical(s, trace, "c");
    // A coroutine runs at the call up to its first real wait: a already holds the only count, and
    // b and c are queued.
    EXPECT_EQ(s.WaitingCount(), 2u);
    Step(4);
    EXPECT_EQ(trace, (std::vector<std::string>{"a in", "a out", "b in", "b out", "c in", "c out"}));
    EXPECT_EQ(s.CurrentCount(), 1);
    EXPECT_TRUE(c.IsCompletedSuccessfully());
}

TEST_F(SemaphoreUtilTest, CancelledWaitReachesTheCallerAndTakesNoCount) {
    SemaphoreSlim s(1, 1);
    std::vector<std::string> trace;
    Engine::CancellationTokenSource cts;
    auto a = Critical(s, trace, "a");
    auto b = Critical(s, trace, "b", cts.Token());
    auto c = Critical(s, trace, "c");
    cts.Cancel();
    // The cancelled task ends inside Cancel, without a loop step.
    EXPECT_TRUE(b.IsCanceled());
    Step(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"a in", "a out", "c in", "c out"}));
    EXPECT_EQ(s.CurrentCount(), 1);
}

TEST_F(SemaphoreUtilTest, ReleaserReleasesOnce) {
    SemaphoreSlim s(2, 2);
    SemaphoreUtil::SemaphoreReleaser r;
    // Moving the releaser out to r keeps the lock held after the coroutine has finished.
    auto body = [&]() -> Engine::Task<void> { r = co_await SemaphoreUtil::LockAsync(s); };
    auto t = body();
    ASSERT_TRUE(t.IsCompletedSuccessfully());
    EXPECT_EQ(s.CurrentCount(), 1);
    EXPECT_TRUE(r.holds());
    r.Dispose();
    // A second release would go past the maximum of 2 and throw, so this call has to do nothing.
    r.Dispose();
    EXPECT_EQ(s.CurrentCount(), 2);
    SemaphoreUtil::SemaphoreReleaser none;
    none.Dispose();  // holds nothing: nothing happens
    EXPECT_EQ(s.CurrentCount(), 2);
    EXPECT_THROW(s.Release(), Framework::Threading::SemaphoreFullException);
    EXPECT_EQ(s.CurrentCount(), 2);
}

TEST_F(SemaphoreUtilTest, ALockNobodyTookIsGivenBackWithItsTask) {
    SemaphoreSlim s(1, 1);
    {
        // The unclaimed releaser is the task's result, so destroying the task gives the count
        // back.
        auto t = SemaphoreUtil::LockAsync(s);
        EXPECT_EQ(s.CurrentCount(), 0);
    }
    EXPECT_EQ(s.CurrentCount(), 1);
}
