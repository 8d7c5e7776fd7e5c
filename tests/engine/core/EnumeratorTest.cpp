/*
 * Steps coroutine routines by hand with MoveNext and checks what Current holds after each step,
 * then covers cancellation callbacks and the fixed steps a frame clock hands out. A routine runs
 * only inside MoveNext, so the shared step counter shows how far the nested one has got.
 */
#include "engine/core/Cancellation.h"
#include "engine/core/Enumerator.h"
#include "engine/loop/FrameClock.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

Engine::Enumerator Inner(int& steps) {
    ++steps;
    co_yield nullptr;
    ++steps;
}

Engine::Enumerator Outer(int& steps) {
    co_yield Engine::WaitForSeconds(0.5f);
    co_yield Inner(steps);
    co_yield std::make_shared<Engine::WaitForEndOfFrame>();
}

Engine::Enumerator Throws() {
    co_yield nullptr;
    throw std::runtime_error("routine failed");
}

}  // namespace

TEST(Enumerator, ReportsEachYieldInOrder) {
    int steps = 0;
    auto e = Outer(steps);
    ASSERT_TRUE(e.MoveNext());
    auto* wait = dynamic_cast<Engine::WaitForSeconds*>(e.Current().get());
    ASSERT_NE(wait, nullptr);
    EXPECT_FLOAT_EQ(wait->seconds(), 0.5f);
    ASSERT_TRUE(e.MoveNext());
    auto* nested = dynamic_cast<Engine::NestedEnumerator*>(e.Current().get());
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(steps, 0);  // the nested routine has not started: its driver runs it
    // The first call stops at the null yield with steps at 1; the second raises it to 2 and
    // returns false, so the empty body runs once.
    while (nested->inner().MoveNext()) {
    }
    EXPECT_EQ(steps, 2);
    ASSERT_TRUE(e.MoveNext());
    EXPECT_NE(dynamic_cast<Engine::WaitForEndOfFrame*>(e.Current().get()), nullptr);
    EXPECT_FALSE(e.MoveNext());
    EXPECT_FALSE(e.MoveNext());
}

TEST(Enumerator, ExceptionLeavesThroughMoveNextOnce) {
    auto e = Throws();
    ASSERT_TRUE(e.MoveNext());
    EXPECT_EQ(e.Current(), nullptr);
    // The first MoveNext stopped at the yield, so the throw is reached only here; afterwards the
    // routine counts as finished.
    EXPECT_THROW(e.MoveNext(), std::runtime_error);
    EXPECT_FALSE(e.MoveNext());
}

TEST(Cancellation, CallbacksRunOnceAndLinkedSourcesFollow) {
    Engine::CancellationTokenSource a;
    int calls = 0;
    auto reg = a.Token().Register([&] { ++calls; });
    auto linked = Engine::CancellationTokenSource::CreateLinkedTokenSource({a.Token()});
    auto removed = a.Token().Register([&] { calls += 100; });
    removed.Dispose();
    a.Cancel();
    a.Cancel();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(linked->IsCancellationRequested());
    EXPECT_THROW(a.Token().ThrowIfCancellationRequested(), Engine::OperationCanceledException);
    int late = 0;
    // The token is already cancelled, so Register runs the callback before returning.
    a.Token().Register([&] { ++late; });
    EXPECT_EQ(late, 1);
    EXPECT_FALSE(Engine::CancellationToken::None().IsCancellationRequested());
}

TEST(FrameClock, FixedStepsFollowScaledTime) {
    Engine::FrameClock clock;
    EXPECT_EQ(clock.BeginFrame(1.0 / 30.0), 2);
    EXPECT_EQ(clock.BeginFrame(1.0 / 60.0), 1);
    clock.set_timeScale(0.5f);
    // At half scale, 1/60 s adds half a fixed step: none is due yet, and the next equal frame
    // completes one.
    EXPECT_EQ(clock.BeginFrame(1.0 / 60.0), 0);
    EXPECT_EQ(clock.BeginFrame(1.0 / 60.0), 1);
    // 10 s is cut to 1/3 s and halved to 1/6 s, which is ten steps of 1/60 s.
    EXPECT_EQ(clock.BeginFrame(10.0), 10);  // clamped to the maximum step, then scaled
    EXPECT_FLOAT_EQ(clock.unscaledDeltaTime(), 1.0f / 3.0f);
}
