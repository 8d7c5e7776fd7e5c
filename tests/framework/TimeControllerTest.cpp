/*
 * Drives the timer with fixed steps and checks the rate and the two finish flags after each one.
 * The first test replays tables of updates on a fresh timer per case, so each row depends on the
 * time built up by the rows before it. The second covers what happens outside that flow: a rate
 * read before any update, a reset, and a change of duration halfway.
 */
#include "framework/TimeController.h"

#include <gtest/gtest.h>

#include <vector>

using Framework::Utility::TimeController;

namespace {

struct Step {
    float deltaTime;
    // Not bounded by 1: a looping timer of duration 1 given 2.5 takes off one period and reports
    // 1.5, then 0.5 at the next update of 0.
    float rate;
    bool isFinish;
    // True just for the update in which a non-looping timer ends; looping cases keep it false even
    // when isFinish is true.
    bool isFinished;
};

struct RateCase {
    const char* name;
    float time;
    bool loop;
    float delay;
    std::vector<Step> steps;
};

TEST(TimeControllerTest, RateSequences) {
    const std::vector<RateCase> cases = {
        {"delay is spent first, its excess dropped", 2.0f, false, 0.5f,
         {{0.3f, 0.0f, false, false}, {0.3f, 0.0f, false, false}, {0.3f, 0.15f, false, false},
          {0.3f, 0.3f, false, false}}},
        {"non-looping end: 1 once finished, IsFinished for one update", 1.0f, false, 0.0f,
         {{0.6f, 0.6f, false, false}, {0.6f, 1.0f, true, true}, {0.6f, 1.0f, true, false}}},
        {"looping: landing on the end wraps to 0", 1.0f, true, 0.0f,
         {{0.5f, 0.5f, false, false}, {0.5f, 0.0f, true, false}}},
        {"looping: one period removed per update", 1.0f, true, 0.0f,
         {{2.5f, 1.5f, true, false}, {0.0f, 0.5f, true, false}}},
        {"duration 0 finishes at the first update", 0.0f, false, 0.0f, {{0.0f, 1.0f, true, true}}},
        {"a negative delay is spent like any other", 1.0f, false, -0.5f,
         {{0.25f, 0.0f, false, false}, {0.25f, 0.25f, false, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TimeController timer(c.time, c.loop, c.delay);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            EXPECT_FLOAT_EQ(timer.Update(s.deltaTime), s.rate) << "update " << i + 1;
            EXPECT_EQ(timer.IsFinish(), s.isFinish) << "update " << i + 1;
            EXPECT_EQ(timer.IsFinished(), s.isFinished) << "update " << i + 1;
        }
    }
}

TEST(TimeControllerTest, ResetAddTimeAndRate) {
    TimeController zero(0.0f, false, 0.0f);
    EXPECT_EQ(zero.GetRate(), 1.0f);

    TimeController timer(1.0f, false, 0.2f);
    timer.Update(0.2f);  // the delay is used up
    timer.Update(1.0f);
    EXPECT_TRUE(timer.IsFinish());
    timer.Reset();
    EXPECT_FALSE(timer.IsFinish());
    EXPECT_FALSE(timer.IsFinished());
    EXPECT_EQ(timer.Timer(), 0.0f);
    EXPECT_FLOAT_EQ(timer.Update(0.25f), 0.25f);  // no new delay
    // AddTime lengthens the duration, not the elapsed time: 0.25 of 1 becomes 0.25 of 2, hence
    // 0.125.
    timer.AddTime(1.0f);
    EXPECT_FLOAT_EQ(timer.GetRate(), 0.125f);

    TimeController defaults;
    EXPECT_EQ(defaults.Time(), 1.0f);
    EXPECT_FLOAT_EQ(defaults.Update(0.5f), 0.5f);
}

}  // namespace
