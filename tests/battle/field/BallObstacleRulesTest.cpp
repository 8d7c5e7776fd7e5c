// The obstacle arithmetic with the numbers a player sees: the curve of vortex and radial wind,
// winds summed and the head-on nudge, the slow floor's clamp, the web's brake, the warp's exit
// yaw and scale.
#include <gtest/gtest.h>

#include "battle/field/BallObstacleRules.h"

namespace {

namespace R = Ovani::BallObstacleRules;
using Engine::Vector3;

TEST(BallObstacleRulesTest, VortexAndRadialWindCurves) {
    const Vector3 at{0, 0, 0}, right{1, 0, 0};
    EXPECT_FLOAT_EQ(R::SideOf(at, right, {3, 5, 0}), 1.0f);   // the height does not count
    EXPECT_FLOAT_EQ(R::SideOf(at, right, {-2, 0, 0}), -1.0f);
    EXPECT_NEAR(R::SideOf(at, right, {1, 0, 1}), 0.70710677f, 1e-6f);

    struct Case {
        const char* what;
        R::CurveResult got;
        float curveRate;
        float rotationY;
    };
    const float angle = 240;
    const Case cases[] = {
        {"vortex on the right", R::Vortex(1, 0.5f, angle), -0.5f, 120},
        {"vortex half left", R::Vortex(-0.5f, 2, angle), 1, -240},
        // Radial wind of 0.5: in from the right 0.5 and out to 0; from the left -0.5 and out to 0.
        {"radial in, right", R::WindRadialEnter(0, 1, 0.5f, angle), 0.5f, -120},
        {"radial out, right", R::WindRadialExit(0.5f, 0.5f, angle), 0, 0},
        {"radial in, left", R::WindRadialEnter(0, -1, 0.5f, angle), -0.5f, 120},
        {"radial out, left", R::WindRadialExit(-0.5f, 0.5f, angle), 0, 0},
        {"radial negative out", R::WindRadialExit(0.2f, -0.5f, angle), 0, 0},
        {"radial negative out, left", R::WindRadialExit(-1, -0.5f, angle), -0.5f, 120},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(c.got.curveRate, c.curveRate) << c.what;
        EXPECT_FLOAT_EQ(c.got.rotationSpeedY + 0.0f, c.rotationY) << c.what;
    }
}

TEST(BallObstacleRulesTest, DirectionalWindDriftsAndNudgesAHeadOnBall) {
    const Vector3 two = R::WindVelocity({{{1, 0, 0}, 2}, {{0, 0, 1}, 0.5f}});
    EXPECT_EQ(two, Vector3(2, 0, 0.5f));
    EXPECT_EQ(R::WindVelocity({{{0, 0, 1}, 0.5f}}), Vector3(0, 0, 0.5f));  // one zone left

    const auto s = R::StepInWind({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 0, 3, 0.1f, 1);
    EXPECT_FLOAT_EQ(s.windAcceleration, 0.3f);
    EXPECT_EQ(s.position, Vector3(0.3f, 0, 0));
    EXPECT_EQ(s.tail, Vector3(0, 0, -1));  // not head-on: no nudge

    const auto head = R::StepInWind({0, 0, 0}, {0, 0, 1}, {0, 0, -2}, 0.3f, 3, 0.1f, 1);
    EXPECT_EQ(head.tail, Vector3(-0.1f, 0, -1));  // forward · x = 0: toward +x
    const auto headLeft = R::StepInWind({0, 0, 0}, Vector3(-0.01f, 0, 1).normalized(), {0, 0, -2}, 0, 3, 0.1f, 1);
    EXPECT_NEAR(headLeft.tail.x, -Vector3(-0.01f, 0, 1).normalized().x + 0.1f, 1e-6f);  // toward -x
}

TEST(BallObstacleRulesTest, SlowFloorWebAndWarp) {
    EXPECT_FLOAT_EQ(R::SlowDownSpeed(16, -0.2f, 0.8f, 2), 2);  // min(max(12.8, 0.8), 2)
    EXPECT_FLOAT_EQ(R::SlowDownSpeed(0.5f, -0.2f, 0.8f, 2), 0.8f);
    EXPECT_FLOAT_EQ(R::SlowDownSpeed(1.5f, -0.2f, 0.8f, 2), 1.2f);

    // A web at speed 16 and a fixed step of 1/60 s: 5.6 after 0.05 s, 1.96 after 0.1 s.
    R::Brake brake;
    float speed = 16;
    brake.Start();
    for (int i = 0; i < 3; ++i) speed = brake.Step(speed, 1.0f / 60.0f);
    EXPECT_NEAR(speed, 5.6f, 1e-5f);
    brake.StartIfIdle();  // staying does not restart a running interval
    speed = brake.Step(speed, 1.0f / 60.0f);
    for (int i = 0; i < 2; ++i) speed = brake.Step(speed, 1.0f / 60.0f);
    EXPECT_NEAR(speed, 1.96f, 1e-5f);
    brake.Stop();
    EXPECT_EQ(brake.Step(speed, 1), speed);

    struct Case {
        R::WarpHoleOutDirection direction;
        bool turns;
        float yaw;
    };
    const Case cases[] = {
        {R::WarpHoleOutDirection::None, false, 0},           {R::WarpHoleOutDirection::ClockwiseDir01, true, 30},
        {R::WarpHoleOutDirection::ClockwiseDir03, true, 90}, {R::WarpHoleOutDirection::ClockwiseDir11, true, 330},
        {R::WarpHoleOutDirection::ClockwiseDir12, true, 0},  {R::WarpHoleOutDirection::Random, true, 210},
    };
    for (const auto& c : cases) {
        float yaw = -1;
        EXPECT_EQ(R::HoleOutYaw(c.direction, [] { return 7; }, yaw), c.turns) << static_cast<int>(c.direction);
        if (c.turns) {
            EXPECT_FLOAT_EQ(yaw, c.yaw) << static_cast<int>(c.direction);
        }
    }
    // As the heading a hole sends: none for None; Random drawn once, here.
    EXPECT_EQ(R::HoleOutHeading(R::WarpHoleOutDirection::None, [] { return 7; }), Engine::Vector3());
    const Engine::Vector3 drawn = R::HoleOutHeading(R::WarpHoleOutDirection::Random, [] { return 7; });
    EXPECT_NEAR(drawn.x, -0.5f, 1e-6f);
    EXPECT_NEAR(drawn.z, -0.8660254f, 1e-6f);
    EXPECT_FLOAT_EQ(R::WarpScaleDown(0.25f), 0.75f);
    EXPECT_FLOAT_EQ(R::WarpScaleDown(1), 0.01f);
    EXPECT_FLOAT_EQ(R::WarpScaleUp(0), 0.01f);
    EXPECT_FLOAT_EQ(R::WarpScaleUp(0.6f), 0.6f);
}

}  // namespace
