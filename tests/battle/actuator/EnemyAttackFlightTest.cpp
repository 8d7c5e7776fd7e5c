// The enemy-attack bullets' shared rules: the arc to the player, the hit's shake by the turn
// skill's size, the strong attack's timings and the bullet's attack.
#include <gtest/gtest.h>

#include <vector>

#include "battle/actuator/EnemyAttackFlight.h"
#include "battle/enemy/EnemyTurnAttack.h"

namespace {

using Ovani::Battle::EnemyAttackFlight;
using Ovani::Battle::EnemyAttackShake;
using Ovani::Battle::EnemyAttackTimings;

TEST(EnemyAttackFlight, TheArcStartsAtTheShooterRisesMidwayAndEndsAtThePlayer) {
    EnemyAttackFlight f;
    f.startPos = {0.0f, 1.0f, 8.0f};
    f.targetPlayerPos = {2.0f, 1.5f, -2.0f};
    const auto start = f.PositionAt(0.0f), mid = f.PositionAt(0.5f), end = f.PositionAt(1.0f);
    EXPECT_FLOAT_EQ(start.z, 8.0f);
    EXPECT_FLOAT_EQ(end.x, 2.0f);
    EXPECT_FLOAT_EQ(end.y, 1.5f);
    // Half of the 0.3 lift above the straight line at the middle.
    EXPECT_NEAR(mid.y, 1.25f + 0.15f, 1e-5f);
    // It speeds up each frame and arrives, held at the end.
    const float dt = 1.0f / 30.0f;
    std::vector<float> rates;
    for (int i = 0; i < 12 && !f.Arrived(); ++i) {
        f.Step(dt);
        rates.push_back(f.moveRate);
    }
    ASSERT_TRUE(f.Arrived());
    for (size_t i = 2; i < rates.size(); ++i) {
        if (rates[i] < 1.0f) {
            EXPECT_GT(rates[i] - rates[i - 1], rates[i - 1] - rates[i - 2]);
        }
    }
    EXPECT_EQ(f.Step(dt).x, end.x);
}

TEST(EnemyAttackFlight, TheShakeGrowsWithTheTurnSkillsSize) {
    const EnemyAttackShake own{0.4f, 0.5f, 0.05f, true};
    struct Case {
        int32_t size;
        float duration, velocity;
    };
    for (const Case& c : std::vector<Case>{{1, 0.4f, 0.5f}, {3, 1.2f, 0.6f}, {11, 4.4f, 1.0f}}) {
        SCOPED_TRACE(c.size);
        const auto s = own.For(c.size);
        EXPECT_FLOAT_EQ(s.duration, c.duration);
        EXPECT_FLOAT_EQ(s.velocity, c.velocity);
        EXPECT_FLOAT_EQ(s.interval, 0.05f);
        // No vertical axis, no attenuation, no axis velocity.
        EXPECT_EQ(s.insideUnitRangeX, 1.0f);
        EXPECT_EQ(s.insideUnitRangeY, 0.0f);
        EXPECT_EQ(s.insideUnitRangeZ, 1.0f);
        EXPECT_EQ(s.velocityX + s.velocityY + s.velocityZ, 0.0f);
    }
}

TEST(EnemyAttackFlight, StrongAttacksTakeTheirOwnTimingsAndTheAttackIsAPercentageOfAtLeastOne) {
    const auto normal = EnemyAttackTimings::Of(false, 1.2f, 1.0f, 2.5f, 2.0f);
    const auto strong = EnemyAttackTimings::Of(true, 1.2f, 1.0f, 2.5f, 2.0f);
    EXPECT_EQ(normal.chargeDispTime, 1.2f);
    EXPECT_EQ(normal.shotStartTime, 1.0f);
    EXPECT_EQ(strong.chargeDispTime, 2.5f);
    EXPECT_EQ(strong.shotStartTime, 2.0f);
    struct Case {
        int32_t attack, percent, power;
    };
    for (const Case& c : std::vector<Case>{{30, 3, 1}, {30, 150, 45}, {0, 100, 1}, {2000000000, 5653, 2147483647}}) {
        EXPECT_EQ(Ovani::Battle::DeckHpAttackBulletPower(c.attack, c.percent), c.power) << c.attack << " x " << c.percent;
    }
}

}  // namespace
