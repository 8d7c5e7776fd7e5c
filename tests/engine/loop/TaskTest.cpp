#include "engine/loop/Task.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/NoteFrame.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/LoopFixture.h"
#include "engine/loop/MainThreadQueue.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

class TaskTest : public ::testing::Test {
protected:
    TaskTest() : scope_(world_) {}

    PlayerLoop& loop() { return world_.Get<PlayerLoop>(); }
    FrameClock& clock() { return world_.Get<FrameClock>(); }
    void Step(int n = 1) { loop().Run(n); }

    World world_;
    World::Scope scope_;
};

Task<void> WaitNextFrame(std::vector<int64_t>& seen) {
    seen.push_back(Time::frameCount());
    co_await NextFrame();
    seen.push_back(Time::frameCount());
}

Task<int> Answer() { co_return 42; }

Task<int> AddLater(int a) {
    co_await NextFrame();
    co_return a + 1;
}

Task<int> Chain(int& progress) {
    int v = co_await AddLater(1);
    progress = 1;
    v = co_await AddLater(v);
    progress = 2;
    co_return v;
}

Task<void> Throws(std::string message) {
    co_await NextFrame();
    throw std::runtime_error(message);
}

Task<void> DelayFor(double seconds, bool unscaled, int64_t& endFrame, CancellationToken token = {}) {
    co_await Delay(seconds, unscaled, token);
    endFrame = Time::frameCount();
}

}  // namespace

TEST_F(TaskTest, StartsEagerlyAndResumesNextFrame) {
    std::vector<int64_t> seen;
    Step();  // frame 1
    Task<void> t = WaitNextFrame(seen);
    ASSERT_EQ(seen, (std::vector<int64_t>{1}));
    EXPECT_FALSE(t.IsCompleted());
    Step();
    EXPECT_EQ(seen, (std::vector<int64_t>{1, 2}));
    EXPECT_TRUE(t.IsCompletedSuccessfully());
    EXPECT_EQ(PendingFrameWaits(), 0u);
}

TEST_F(TaskTest, ResultsAndChainsResumeAtOnce) {
    Task<int> ready = Answer();
    EXPECT_TRUE(ready.IsCompleted());
    EXPECT_EQ(ready.Result(), 42);

    int progress = 0;
    Task<int> chain = Chain(progress);
    EXPECT_THROW(chain.Result(), std::logic_error);
    Step();
    // The inner task ends in this frame's update continuations and the outer goes on at once.
    EXPECT_EQ(progress, 1);
    Step();
    EXPECT_EQ(progress, 2);
    EXPECT_EQ(chain.Result(), 3);
}

// A wait begun in frame N is first looked at in frame N+1, even when it already holds.
TEST_F(TaskTest, WaitUntilAlreadyMetResumesNextFrame) {
    Step();
    bool done = false;
    auto body0 = [&]() -> Task<void> {
        co_await WaitUntil([] { return true; });
        done = true;
    };
    auto t = body0();
    EXPECT_FALSE(done);
    Step();
    EXPECT_TRUE(done);
}

TEST_F(TaskTest, WaitBegunDuringAPhaseIsNotLookedAtThatFrame) {
    // Begun in the update phase of frame 1, before that frame's continuations run.
    std::vector<int64_t> resumed;
    Task<void> t;
    // The coroutine lambda must outlive its task: it is kept here, not made inside the handler.
    auto body1 = [&]() -> Task<void> {
        co_await DelayFrame(1);
        resumed.push_back(Time::frameCount());
        co_await DelayFrame(3);
        resumed.push_back(Time::frameCount());
    };
    loop().AddHandler(LoopPhase::Update, [&] {
        if (Time::frameCount() == 1) t = body1();
    });
    Step(6);
    EXPECT_EQ(resumed, (std::vector<int64_t>{2, 5}));
}

TEST_F(TaskTest, TasksResumeInTheirPhase) {
    struct Case {
        LoopPhase phase;
        const char* after;  // the marker the loop recorded just before the resumption
    };
    const Case cases[] = {
        {LoopPhase::FixedContinuations, "fixed"},
        {LoopPhase::UpdateContinuations, "update"},
        {LoopPhase::LateContinuations, "late"},
        {LoopPhase::EndOfFrame, "render"},
    };
    for (const Case& c : cases) {
        World w;
        World::Scope s(w);
        PlayerLoop& l = w.Get<PlayerLoop>();
        std::vector<std::string> trace;
        l.AddHandler(LoopPhase::FixedUpdate, [&] { trace.push_back("fixed"); });
        l.AddHandler(LoopPhase::Update, [&] { trace.push_back("update"); });
        l.AddHandler(LoopPhase::LateUpdate, [&] { trace.push_back("late"); });
        l.AddHandler(LoopPhase::Render, [&] { trace.push_back("render"); });
        bool inFixed = false;
        auto body2 = [&]() -> Task<void> {
            co_await Yield(c.phase);
            inFixed = Time::clock().inFixedTimeStep();
            trace.push_back("resumed");
        };
        auto t = body2();
        l.Step();
        ASSERT_TRUE(t.IsCompleted()) << c.after;
        auto it = std::find(trace.begin(), trace.end(), "resumed");
        ASSERT_NE(it, trace.begin());
        EXPECT_EQ(*(it - 1), c.after);
        EXPECT_EQ(inFixed, c.phase == LoopPhase::FixedContinuations);
    }
}

TEST_F(TaskTest, FixedPhaseYieldsResumeOncePerFixedStep) {
    loop().SetTimeSource(std::make_unique<FixedFrameTimeSource>(1.0 / 30.0));
    int steps = 0;
    int handlerSteps = 0;
    bool stop = false;
    loop().AddHandler(LoopPhase::FixedUpdate, [&] { ++handlerSteps; });
    auto body = [&]() -> Task<void> {
        while (!stop) {
            co_await Yield(LoopPhase::FixedContinuations);
            ++steps;
        }
    };
    auto t = body();
    Step(3);
    EXPECT_EQ(handlerSteps, 6);
    EXPECT_EQ(steps, 6);
    stop = true;
    Step();
}

// Delay at 60 fps: one second is 60 frames of scaled time, 120 at half speed; the unscaled form
// ignores the scale.
TEST_F(TaskTest, DelayHonoursTimeScaleUnlessUnscaled) {
    struct Case {
        float scale;
        bool unscaled;
        int64_t frames;
    };
    const Case cases[] = {{1.0f, false, 60}, {0.5f, false, 120}, {2.0f, false, 30}, {0.5f, true, 60}, {0.0f, true, 60}};
    for (const Case& c : cases) {
        World w;
        World::Scope s(w);
        w.Get<FrameClock>().set_timeScale(c.scale);
        w.Get<PlayerLoop>().Step();
        const int64_t start = Time::frameCount();
        int64_t end = -1;
        auto t = DelayFor(1.0, c.unscaled, end);
        w.Get<PlayerLoop>().Run(200);
        EXPECT_EQ(end - start, c.frames) << "scale " << c.scale << " unscaled " << c.unscaled;
    }
}

// In the fixed phase a delay is polled once per fixed step: with 1/30 s frames and 1/60 s steps,
// one second is still 30 frames, scaled or not.
TEST_F(TaskTest, FixedPhaseDelayCountsEachStepOnce) {
    for (bool unscaled : {false, true}) {
        World w;
        World::Scope s(w);
        w.Get<PlayerLoop>().SetTimeSource(std::make_unique<FixedFrameTimeSource>(1.0 / 30.0));
        w.Get<PlayerLoop>().Step();
        const double start = Time::clock().realtimeSinceStartup();
        double end = -1.0;
        auto body = [&]() -> Task<void> {
            co_await Delay(1.0, unscaled, {}, LoopPhase::FixedContinuations);
            end = Time::clock().realtimeSinceStartup();
        };
        auto t = body();
        w.Get<PlayerLoop>().Run(60);
        EXPECT_NEAR(end - start, 1.0, 1.0 / 30.0 + 1e-9) << "unscaled " << unscaled;
    }
}

TEST_F(TaskTest, CancelledDelayThrowsOrEndsQuietly) {
    CancellationTokenSource cts;
    int64_t end = -1;
    auto plain = DelayFor(5.0, false, end, cts.Token());
    bool quietCanceled = false;
    auto body3 = [&]() -> Task<void> { quietCanceled = co_await Delay(5.0, false, cts.Token()).Quiet(); };
    auto quiet = body3();
    Step(3);
    cts.Cancel();
    Step();
    EXPECT_TRUE(plain.IsCanceled());
    EXPECT_EQ(end, -1);
    EXPECT_TRUE(quiet.IsCompletedSuccessfully());
    EXPECT_TRUE(quietCanceled);
    // Already cancelled: the wait ends without waiting for a frame.
    auto again = DelayFor(1.0, false, end, cts.Token());
    EXPECT_TRUE(again.IsCanceled());
}

TEST_F(TaskTest, WaitUntilTimesOutInRealTime) {
    loop().SetTimeSource(std::make_unique<FixedFrameTimeSource>(0.1));
    clock().set_timeScale(0.0f);  // the limit is real time: a paused game still times out
    auto t = []() -> Task<void> { co_await WaitUntil([] { return false; }, {}, 0.5); }();
    Step(4);
    EXPECT_FALSE(t.IsCompleted());
    Step(2);
    ASSERT_TRUE(t.IsFaulted());
    EXPECT_THROW(t.Result(), TimeoutException);
}

TEST_F(TaskTest, PredicateExceptionFaultsTheTask) {
    auto t = []() -> Task<void> {
        co_await WaitUntil([]() -> bool { throw std::runtime_error("bad predicate"); });
    }();
    Step(2);
    ASSERT_TRUE(t.IsFaulted());
    EXPECT_THROW(t.Result(), std::runtime_error);
}

TEST_F(TaskTest, ForgetLogsFailuresWithPrefixAndSwallowsCancel) {
    LogCapture log;
    CancellationTokenSource cts;
    int64_t end = -1;
    DelayFor(5.0, false, end, cts.Token()).Forget("[Cancel] ");
    Throws("disk full").Forget("[Save] ");
    cts.Cancel();
    Step(2);
    EXPECT_TRUE(log.Contains(LogType::Exception, "[Save] disk full"));
    EXPECT_FALSE(log.Contains("[Cancel]"));
    EXPECT_EQ(log.Count(LogType::Exception), 1u);
}

TEST_F(TaskTest, ExceptionsPassThroughAwaitsAndNothingEscapesTheLoop) {
    LogCapture log;
    std::string caught;
    auto body4 = [&]() -> Task<void> {
        try {
            co_await Throws("inner failed");
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
    };
    auto outer = body4();
    {
        auto dropped = Throws("nobody looked");
        EXPECT_NO_THROW(Step(2));
    }
    EXPECT_EQ(caught, "inner failed");
    EXPECT_TRUE(outer.IsCompletedSuccessfully());
    // A failure nobody observed is reported when the last handle goes.
    EXPECT_TRUE(log.Contains(LogType::Exception, "nobody looked"));
}

TEST_F(TaskTest, QuietTaskAwait) {
    TaskCompletionSource<int> tcs;
    std::pair<bool, int> got{false, -1};
    auto body5 = [&]() -> Task<void> { got = co_await tcs.task().Quiet(); };
    auto t = body5();
    tcs.TrySetCanceled();
    EXPECT_TRUE(t.IsCompletedSuccessfully());
    EXPECT_EQ(got, (std::pair<bool, int>{true, 0}));
}

TEST_F(TaskTest, CompletionSourceSetsOnceAndResumesAwaiterAtOnce) {
    TaskCompletionSource<std::string> tcs;
    std::string got;
    auto body6 = [&]() -> Task<void> { got = co_await tcs.task(); };
    auto t = body6();
    EXPECT_TRUE(tcs.TrySetResult("ok"));
    EXPECT_EQ(got, "ok");
    EXPECT_FALSE(tcs.TrySetResult("again"));
    EXPECT_THROW(tcs.SetException(std::make_exception_ptr(std::runtime_error("late"))), std::logic_error);
    EXPECT_EQ(tcs.task().Result(), "ok");
}

TEST_F(TaskTest, WhenAllWaitsForEveryTaskAndReportsFirstFailureInOrder) {
    TaskCompletionSource<int> a, b, c;
    auto all = WhenAll(std::vector<Task<int>>{a.task(), b.task(), c.task()});
    b.SetResult(2);
    a.SetResult(1);
    EXPECT_FALSE(all.IsCompleted());
    c.SetResult(3);
    ASSERT_TRUE(all.IsCompletedSuccessfully());
    EXPECT_EQ(all.Result(), (std::vector<int>{1, 2, 3}));

    TaskCompletionSource<void> x, y, z;
    auto failing = WhenAll(x.task(), y.task(), z.task());
    z.SetException(std::make_exception_ptr(std::runtime_error("z")));
    y.SetCanceled();
    EXPECT_FALSE(failing.IsCompleted());
    x.SetException(std::make_exception_ptr(std::runtime_error("x")));
    ASSERT_TRUE(failing.IsFaulted());
    try {
        failing.Result();
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "x");
    }

    EXPECT_TRUE(WhenAll(std::vector<Task<void>>{}).IsCompletedSuccessfully());
}

TEST_F(TaskTest, WhenAnyGivesTheFirstToEnd) {
    TaskCompletionSource<int> a;
    TaskCompletionSource<void> b;
    auto any = WhenAny(a.task(), b.task());
    EXPECT_FALSE(any.IsCompleted());
    b.SetResult();
    a.SetResult(1);
    EXPECT_EQ(any.Result(), 1);

    auto frames = WhenAny(std::vector<Task<int>>{AddLater(1), Answer()});
    EXPECT_EQ(frames.Result(), 1);
    Step();
}

using frame_test::NoteFrame;

using BigResult = std::array<char, 1500>;

// The two frames and the two states fall in four different size classes.
Task<void> SmallTask(void*& frame) {
    std::array<int, 64> kept{};
    frame_test::KeepWhole(kept.data());
    co_await NoteFrame{frame};
    frame_test::KeepWhole(kept.data());
    kept[1] = kept[0] + 1;
    if (kept[1] != 1) throw std::logic_error("the frame lost its locals");
}

Task<BigResult> LargeTask(void*& frame) {
    std::array<int, 1024> kept{};
    frame_test::KeepWhole(kept.data());
    co_await NoteFrame{frame};
    frame_test::KeepWhole(kept.data());
    kept[1] = kept[0] + 1;
    BigResult out{};
    out[0] = static_cast<char>(kept[1]);
    co_return out;
}

// Both tasks run to their end in the order asked; their frames and states as they had them.
struct TwoTasks {
    void* smallFrame = nullptr;
    void* largeFrame = nullptr;
    Task<void> small;
    Task<BigResult> large;
    explicit TwoTasks(bool smallFirst) {
        if (smallFirst) small = SmallTask(smallFrame);
        large = LargeTask(largeFrame);
        if (!smallFirst) small = SmallTask(smallFrame);
        EXPECT_TRUE(small.IsCompletedSuccessfully());
        EXPECT_EQ(large.Result()[0], 1);
    }
    std::array<const void*, 4> Noted() const { return {smallFrame, largeFrame, small.state().get(), large.state().get()}; }
};

TEST_F(TaskTest, AnEndedTasksFrameAndStateAreReusedByTheNextTaskOfTheirSize) {
    // Frames and states are spare once the first pair goes; made again in the other order, each
    // task gets its own back.
    frame_test::ExpectEachGetsItsOwnBack<TwoTasks>([](TwoTasks&) {});
    // A state awaited by many grows its list of waiters, and hands them all on as it ends.
    TaskCompletionSource<int> source;
    std::vector<int> seen;
    std::vector<Task<void>> waiting;
    for (int i = 0; i < 20; ++i) {
        waiting.push_back([](Task<int> t, std::vector<int>& out, int i) -> Task<void> { out.push_back(i + co_await t); }(
            source.task(), seen, i));
    }
    source.SetResult(100);
    ASSERT_EQ(seen.size(), 20u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(seen[static_cast<size_t>(i)], 100 + i);
}

TEST(TaskWorlds, TwoWorldsKeepTheirOwnClocksAndWaits) {
    World a, b;
    a.Get<PlayerLoop>().SetTimeSource(std::make_unique<FixedFrameTimeSource>(1.0 / 30.0));
    int64_t endA = -1, endB = -1;
    Task<void> ta, tb;
    {
        World::Scope s(a);
        ta = DelayFor(1.0, false, endA);
    }
    {
        World::Scope s(b);
        b.Get<FrameClock>().set_timeScale(0.5f);
        tb = DelayFor(1.0, false, endB);
    }
    for (int i = 0; i < 150; ++i) {
        a.Get<PlayerLoop>().Step();
        b.Get<PlayerLoop>().Step();
    }
    EXPECT_EQ(endA, 30);
    EXPECT_EQ(endB, 120);
    EXPECT_EQ(a.Get<FrameClock>().frameCount(), 150);
    EXPECT_NEAR(a.Get<FrameClock>().time(), 5.0, 1e-6);
    EXPECT_NEAR(b.Get<FrameClock>().time(), 150.0 / 60.0 / 2.0, 1e-6);
}

TEST(TaskWorlds, WaitWithoutWorldFaultsTheTask) {
    auto t = []() -> Task<void> { co_await NextFrame(); }();
    ASSERT_TRUE(t.IsFaulted());
    EXPECT_THROW(t.Result(), std::logic_error);
}

namespace {

// Counts the live copies of itself, so a test sees whether the frames that own one were freed.
struct FrameOwned {
    explicit FrameOwned(int& live) : live_(&live) { ++*live_; }
    FrameOwned(const FrameOwned& o) : live_(o.live_) { ++*live_; }
    ~FrameOwned() { --*live_; }
    int* live_;
};

Task<void> HeldDelay([[maybe_unused]] FrameOwned owned, int& resumed) {
    co_await Delay(10.0);
    ++resumed;
}

Task<void> AwaitsHeld(FrameOwned owned, int& resumed) {
    co_await HeldDelay(owned, resumed);
    ++resumed;
}

Task<void> AwaitsBoth(FrameOwned owned, int& resumed) {
    co_await WhenAll(HeldDelay(owned, resumed), HeldDelay(owned, resumed));
    ++resumed;
}

Task<void> AwaitsSource([[maybe_unused]] FrameOwned owned, Task<void> source, int& resumed) {
    co_await source;
    ++resumed;
}

}  // namespace

TEST(TaskWorlds, PendingTasksAreFreedWithTheirWorldWithoutResumingOrHooks) {
    LogCapture logs;
    int live = 0;
    int resumed = 0;
    int hooks = 0;
    std::vector<Task<void>> tasks;
    TaskCompletionSource<void> source;
    {
        World world;
        World::Scope scope(world);
        world.Get<PlayerLoop>().Step();
        // A frame wait, a task awaiting one, a task awaiting a combination of them, and a task
        // whose resumption was posted to the main thread but never drained.
        tasks.push_back(HeldDelay(FrameOwned(live), resumed));
        tasks.push_back(AwaitsHeld(FrameOwned(live), resumed));
        tasks.push_back(AwaitsBoth(FrameOwned(live), resumed));
        tasks.push_back(AwaitsSource(FrameOwned(live), source.task(), resumed));
        for (auto& t : tasks) t.OnCompleted([&hooks] { ++hooks; });
        world.Get<PlayerLoop>().Step();
        std::thread([&source] { source.SetResult(); }).join();
        ASSERT_GT(live, 0);
        EXPECT_EQ(world.Get<MainThreadQueue>().pending(), 1u);
    }
    EXPECT_EQ(live, 0);
    EXPECT_EQ(resumed, 0);
    EXPECT_EQ(hooks, 0);
    for (auto& t : tasks) EXPECT_EQ(t.Status(), TaskStatus::Pending);
    EXPECT_EQ(logs.Entries().size(), 0u);
}

// A completion source whose every copy goes without setting its task (a writer torn down
// mid-write) can never end it: the frames awaiting it are freed then, not kept by the task for
// ever, and they are never resumed. A copy still held keeps them waiting.
TEST(TaskWorlds, AwaitersOfASourceDroppedUnsetAreFreed) {
    World world;
    World::Scope scope(world);
    int live = 0;
    int resumed = 0;
    Task<void> awaiting;
    // Held through pointers: gcc 12 takes an optional's emptied payload for an unset one.
    auto source = std::make_unique<TaskCompletionSource<void>>();
    auto copy = std::make_unique<TaskCompletionSource<void>>(*source);
    awaiting = AwaitsSource(FrameOwned(live), source->task(), resumed);
    ASSERT_EQ(live, 1);
    source.reset();
    EXPECT_EQ(live, 1) << "a copy of the source may still set it";
    copy.reset();
    EXPECT_EQ(live, 0);
    EXPECT_EQ(resumed, 0);
    EXPECT_EQ(awaiting.Status(), TaskStatus::Pending);
    // A source that was set and then dropped leaves its awaiter's result alone.
    TaskCompletionSource<int> set;
    auto t = set.task();
    set.SetResult(7);
    { auto gone = std::move(set); }
    EXPECT_EQ(t.Result(), 7);
}


namespace {

Task<void> HopsOutAndBack([[maybe_unused]] loop_test::FreedOn freed, std::atomic<bool>& release, int& resumed) {
    co_await SwitchToThreadPool();
    while (!release.load()) std::this_thread::yield();
    co_await SwitchToMainThread();
    ++resumed;
}

Task<void> AwaitsHop(Task<void> hop, int& resumed) {
    co_await hop;
    ++resumed;
}

}  // namespace

// Pool work that comes back after its world began to go is freed on the world's own thread, with
// the frames awaiting it and unresumed: never on the pool thread, where it would race the rest of
// the world's end. The world waits for it; the work is let go only once the world is going.
TEST(TaskWorlds, AFrameBackFromThePoolAsItsWorldGoesIsFreedOnTheWorldsThread) {
    std::atomic<std::thread::id> freedOn{};
    std::atomic<bool> release{false};
    int resumed = 0;
    Task<void> outer;
    loop_test::EndWorldThenRelease(release, [&](World& world) {
        world.Get<PlayerLoop>().Step();
        outer = AwaitsHop(HopsOutAndBack(loop_test::FreedOn(freedOn), release, resumed), resumed);
    });
    EXPECT_EQ(freedOn.load(), std::this_thread::get_id());
    EXPECT_EQ(resumed, 0);
    EXPECT_EQ(outer.Status(), TaskStatus::Pending);
}

namespace {

// Takes its roster only after its first wait, so the roster is newer than the world's scheduler.
Task<void> JoinsThenWaitsForEver(std::atomic<bool>& alive, int& leftWhileThere) {
    co_await NextFrame();
    loop_test::Roster& roster = World::Current().Get<loop_test::Roster>();
    roster.alive = &alive;
    loop_test::RosterMember member(roster, alive, leftWhileThere);
    for (;;) co_await NextFrame();
}

}  // namespace

// Frames still waiting at their world's end are freed before the world's other services go, also
// those made after the frames began waiting: a frame's locals may still leave what they joined.
TEST(TaskWorlds, FramesWaitingAtTheWorldsEndAreFreedWhileTheServicesTheyUseRemain) {
    std::atomic<bool> rosterAlive{true};
    int leftWhileThere = 0;
    Task<void> waiting;
    {
        World world;
        World::Scope scope(world);
        waiting = JoinsThenWaitsForEver(rosterAlive, leftWhileThere);
        world.Get<PlayerLoop>().Run(3);
        ASSERT_EQ(world.Get<loop_test::Roster>().members, 1);
    }
    EXPECT_EQ(leftWhileThere, 1);
    EXPECT_EQ(waiting.Status(), TaskStatus::Pending);
}
