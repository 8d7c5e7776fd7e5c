// The lasers' geometry with the numbers a player sees: where a beam stops, the heading it bounces
// to, its shape while it grows and narrows, the fans of the parents and the trident's powers.
#include <gtest/gtest.h>

#include "battle/actuator/LaserRules.h"

namespace {

namespace L = Ovani::LaserRules;
using Engine::RaycastHit;
using Engine::Vector3;

RaycastHit Hit(Vector3 point, Vector3 normal, float distance) {
    RaycastHit h;
    h.point = point;
    h.normal = normal;
    h.distance = distance;
    return h;
}

TEST(LaserRulesTest, StrikeIsTheFirstEnemyElseTheFirstWallElseTheOrigin) {
    const RaycastHit nearWall = Hit({0, 0, 4}, {0, 0, -1}, 4), farWall = Hit({0, 0, 9}, {0, 0, -1}, 9);
    const RaycastHit farEnemy = Hit({0, 0, 7}, {0, 0, -1}, 7);
    // An enemy behind the nearest wall still stops the beam: the probe does not see walls.
    EXPECT_EQ(L::ChooseStrike({farEnemy}, {nearWall, farWall}).point, Vector3(0, 0, 7));
    EXPECT_EQ(L::ChooseStrike({}, {nearWall, farWall}).point, Vector3(0, 0, 4));
    const L::Strike none = L::ChooseStrike({}, {});
    EXPECT_EQ(none.point, Vector3());
    EXPECT_EQ(none.normal, Vector3());
}

TEST(LaserRulesTest, ReflectedHeadings) {
    struct Case {
        Vector3 forward, normal;
        float yaw;
    } const cases[] = {
        {{0, 0, 1}, {0, 0, -1}, 180},   // straight back off the far wall
        {{1, 0, 0}, {-1, 0, 0}, -90},   // back off a side wall
        {{0.70710677f, 0, 0.70710677f}, {-1, 0, 0}, -45},
        {{0, 0, 1}, {0, 0, 0}, 0},      // nothing struck: the beam's own heading
        {{1, 0, 0}, {0, 0, 0}, 90},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(L::ReflectedYaw(c.forward, c.normal), c.yaw, 1e-3f) << c.forward.x << "," << c.forward.z;
    }
}

TEST(LaserRulesTest, ShapeAlongTheBeam) {
    const L::Shape s = L::ShapeOf({0.25f, 0.5f, 3.0f}, 8.0f, 0.6f);
    EXPECT_EQ(s.colliderCenter, Vector3(0.25f, 0.5f, 4.0f));  // x and y kept, z at half the length
    EXPECT_EQ(s.colliderSize, Vector3(0.6f, 0.6f, 8.0f));
    EXPECT_EQ(s.bodyScale, Vector3(0.6f, 0.6f, 8.0f));
    EXPECT_EQ(s.landingPosition, Vector3(0, 0, 8.0f));
    EXPECT_EQ(s.landingScale, Vector3(0.6f, 0.6f, 0.6f));
}

TEST(LaserRulesTest, FansAndLockOnHeadings) {
    // The cross laser turned by −45: beams at −45, 45, 135, 225.
    EXPECT_FLOAT_EQ(L::FanYaw(-45, 90, 0), -45);
    EXPECT_FLOAT_EQ(L::FanYaw(-45, 90, 3), 225);
    EXPECT_FLOAT_EQ(L::FanYaw(30, 180, 1), 210);  // the twin's opposite beam

    EXPECT_NEAR(L::LockOnHeading({0, 0, 0}, {0, 0, 5}), 0, 1e-4f);
    EXPECT_NEAR(L::LockOnHeading({0, 0, 0}, {-5, 0, 0}), 270, 1e-4f);  // folded into 0..360
    EXPECT_NEAR(L::AimHeading({0, 0, 0}, {-5, 0, 0}), -90, 1e-4f);
    EXPECT_NEAR(L::LockOnHeading({1, 0, 1}, {2, 7, 2}), 45, 1e-3f);    // the height does not count once normalised
}

TEST(LaserRulesTest, TridentHeadingsAndPowers) {
    // Two extra beams 30 degrees apart around an aim of 10.
    EXPECT_FLOAT_EQ(L::TridentHeading(10, 0, 30), 10);
    EXPECT_FLOAT_EQ(L::TridentHeading(10, 1, 30), 340);  // −20 + 360
    EXPECT_FLOAT_EQ(L::TridentHeading(10, 2, 30), 40);
    EXPECT_FLOAT_EQ(L::TridentHeading(10, 3, 30), 310);
    EXPECT_FLOAT_EQ(L::TridentHeading(-170, 0, 30), -170);  // the centre beam is not folded

    // Each side beam carries the one before it × rate / 1000, truncated each step.
    int32_t power = 1000;
    power = L::TridentNextPower(power, 500);
    EXPECT_EQ(power, 500);
    EXPECT_EQ(L::TridentNextPower(power, 500), 250);
    EXPECT_EQ(L::TridentNextPower(333, 500), 166);
    EXPECT_EQ(L::TridentNextPower(2000000000, 2000000), 2147483520);  // saturated, not wrapped
}

}  // namespace
