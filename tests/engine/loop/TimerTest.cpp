#include "engine/loop/Timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

class TimerTest : public ::testing::Test {
protected:
    TimerTest() : scope_(world_) {
        world_.Get<PlayerLoop>().SetTimeSource(std::make_unique<FixedFrameTimeSource>(0.010));  // 10 ms frames
    }
    void Step(int n = 1) { world_.Get<PlayerLoop>().Run(n); }
    int64_t frame() { return world_.Get<FrameClock>().frameCount(); }

    World world_;
    World::Scope scope_;
};

}  // namespace

TEST_F(TimerTest, FiresByRealTimeOnTheMainThreadPhase) {
    struct Case {
        int64_t due, period;
        int frames;
        std::vector<int64_t> firedAt;
    };
    const std::vector<Case> cases = {
        {25, Timer::Infinite, 10, {3}},      // one-shot: due at 25 ms, first frame at or after is 30 ms
        {0, 0, 3, {1}},                      // due at once: the next frame's drain
        {10, 20, 10, {1, 3, 5, 7, 9}},       // periodic
        {Timer::Infinite, 10, 10, {}},       // never armed
        {5, 3, 2, {1, 1, 2, 2, 2, 2}},       // periods shorter than a frame catch up (5, 8 | 11, 14, 17, 20)
    };
    for (const Case& c : cases) {
        World w;
        World::Scope s(w);
        w.Get<PlayerLoop>().SetTimeSource(std::make_unique<FixedFrameTimeSource>(0.010));
        // Time scale does not matter to a real-time timer.
        w.Get<FrameClock>().set_timeScale(0.0f);
        std::vector<int64_t> fired;
        Timer timer([&] { fired.push_back(w.Get<FrameClock>().frameCount()); }, c.due, c.period);
        w.Get<PlayerLoop>().Run(c.frames);
        EXPECT_EQ(fired, c.firedAt) << "due " << c.due << " period " << c.period;
    }
}

TEST_F(TimerTest, ChangeDisposeAndThrowingCallbacks) {
    LogCapture log;
    int ticks = 0;
    auto timer = std::make_unique<Timer>(
        [&] {
            ++ticks;
            throw std::runtime_error("tick failed");
        },
        10, 10);
    Step(3);
    EXPECT_EQ(ticks, 3);  // a throwing callback is logged and the timer goes on
    EXPECT_EQ(log.Count(LogType::Exception), 3u);
    EXPECT_TRUE(timer->Change(50, Timer::Infinite));
    Step(4);
    EXPECT_EQ(ticks, 3);
    Step(1);
    EXPECT_EQ(ticks, 4);
    timer->Change(0, 10);
    timer->Dispose();
    EXPECT_FALSE(timer->Change(0, 10));
    Step(3);
    EXPECT_EQ(ticks, 4);

    // Destroying the timer disposes it.
    int other = 0;
    {
        Timer scoped([&] { ++other; }, 0, 10);
    }
    Step(2);
    EXPECT_EQ(other, 0);
}

TEST_F(TimerTest, DisposeFromItsOwnCallback) {
    int ticks = 0;
    std::unique_ptr<Timer> timer;
    timer = std::make_unique<Timer>(
        [&] {
            if (++ticks == 2) timer->Dispose();
        },
        0, 10);
    Step(5);
    EXPECT_EQ(ticks, 2);  // both fell due in the first frame; the second disposed the timer
}
