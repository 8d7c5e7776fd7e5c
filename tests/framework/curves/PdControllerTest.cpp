/*
 * Tests a damped spring that pulls a vector towards a goal. Init turns a frequency and a damping
 * ratio into gains and picks an internal step; Update splits the elapsed time into such steps and
 * carries value and velocity over to the next call. The tests compare this with a hand-written
 * integration, then cover zero time, the speed limit, the convergence threshold and durations that
 * could never be stepped through.
 */
#include "framework/curves/PdController.h"

#include <gtest/gtest.h>

#include "engine/core/Debug.h"

using Engine::Vector3;
using Ovani::PdController;

TEST(PdController, ConstantsAndStepChoice) {
    EXPECT_FLOAT_EQ(PdController::MAX_P_GAIN, 355.30579f);
    EXPECT_EQ(PdController::MIN_CYCLE_TIME, 0.33333334f);
    PdController slow, fast;
    slow.Init(Vector3::zero(), Vector3::zero(), 2.4f, 0.87f);
    EXPECT_EQ(slow.dtStep, 1.0f / 30.0f);
    fast.Init(Vector3::zero(), Vector3::zero(), 6.0f, 0.5f);
    EXPECT_NEAR(fast.dtStep, 1.0f / 60.0f, 1e-7f);
    // With w = 2 * pi * frequency, the gains are w * w and 2 * w * damping. For 2.4 and 0.87, w is
    // about 15.08, giving roughly 227.4 and 26.2.
    EXPECT_FLOAT_EQ(slow.pGain, (6.2831855f * 2.4f) * (6.2831855f * 2.4f));
    EXPECT_FLOAT_EQ(slow.dGain, 2.0f * 6.2831855f * 2.4f * 0.87f);
}

TEST(PdController, SubStepsMatchAHandIntegration) {
    PdController pd;
    pd.Init({0, 0, 0}, {0, 0, 0}, 1.1f, 0.35f);
    Vector3 goal{1, 2, 0};
    // 0.05 s at a 1/30 step: one step of 1/30 and one of 1/60.
    Vector3 x{0, 0, 0}, v{0, 0, 0};
    for (float h : {1.0f / 30.0f, 0.05f - 1.0f / 30.0f}) {
        // Velocity is updated first and the position then moves with the new velocity. Swapping
        // the two lines would give different values.
        v += (pd.pGain * (goal - x) - pd.dGain * v) * h;
        x += v * h;
    }
    Vector3 got = pd.Update(0.05f, 100, goal);
    EXPECT_NEAR(got.x, x.x, 1e-6f);
    EXPECT_NEAR(got.y, x.y, 1e-6f);
    EXPECT_EQ(pd.goalValue, goal);
    // It converges on a still goal.
    for (int i = 0; i < 600; ++i) pd.Update(1.0f / 60.0f, 100, goal);
    EXPECT_TRUE(pd.IsConverged(1e-5f));
    EXPECT_NEAR(pd.currentValue.x, 1.0f, 1e-3f);
}

TEST(PdController, EdgeCases) {
    PdController pd;
    pd.Init({1, 1, 1}, {0.5f, 0, 0}, 2.4f, 0.87f);
    // With no time elapsed, value and velocity stay as they were, but the new goal is still
    // stored.
    EXPECT_EQ(pd.Update(0, 100, {5, 5, 5}), Vector3(1, 1, 1));
    EXPECT_EQ(pd.currentVelocity, Vector3(0.5f, 0, 0));
    EXPECT_EQ(pd.goalValue, Vector3(5, 5, 5));

    PdController limited;
    limited.Init({0, 0, 0}, {0, 0, 0}, 2.4f, 0.1f);
    limited.Update(1.0f / 30.0f, 2.0f, {1000, 0, 0});
    // One step towards a goal 1000 away would reach a speed in the thousands, so the result shows
    // the limit of 2 at work.
    EXPECT_NEAR(limited.currentVelocity.magnitude(), 2.0f, 1e-6f);

    PdController c;
    // The threshold applies to the squared speed: 0.003 squared is 9e-6, below 1e-5, while 0.004
    // squared is 1.6e-5.
    c.currentVelocity = {0.003f, 0, 0};
    EXPECT_TRUE(c.IsConverged(1e-5f));
    c.currentVelocity = {0.004f, 0, 0};
    EXPECT_FALSE(c.IsConverged(1e-5f));

    PdController fresh;  // zero gains: nothing moves
    EXPECT_EQ(fresh.Update(0.5f, 100, {3, 3, 3}), Vector3::zero());
    EXPECT_EQ(fresh.currentVelocity, Vector3::zero());
}

TEST(PdController, EndlessIntegrationIsRefused) {
    Engine::LogCapture log;
    PdController pd;
    pd.Init({0, 0, 0}, {0, 0, 0}, std::numeric_limits<float>::infinity(), 1);  // step becomes 0
    EXPECT_EQ(pd.Update(0.1f, 100, {1, 0, 0}), Vector3::zero());
    PdController inf;
    // Here the step is normal but the elapsed time is infinite. Each refused Update leaves the
    // value in place and logs one warning, hence two in all.
    inf.Init({0, 0, 0}, {0, 0, 0}, 1, 1);
    EXPECT_EQ(inf.Update(std::numeric_limits<float>::infinity(), 100, {1, 0, 0}), Vector3::zero());
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 2u);
}
