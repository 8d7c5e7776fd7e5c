// The bobbling ball on a loaded battle at 30 frames a second: the power of each hit growing by the
// skill's factor (and held at the int32 maximum once it would leave it), a lone enemy hit on every
// landing, two enemies hit in turn, and a ball with nothing in reach hopping its reach toward the
// nearest enemy, missing and vanishing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "battle/actuator/BulletBobblingBallController.h"
#include "battle/actuator/SkillBulletWorld.h"
#include "battle/actuator/SkillIds.h"
#include "engine/scene/Transform.h"

namespace {

using Engine::Vector3;
using Ovani::BulletBobblingBallController;
using Ovani::ObjectState;

// tests/fixtures/master/bullets2
constexpr uint32_t kFive = 96920, kSixtyOne = 96921, kShortReach = 96922;

class BobblingBalls : public battle_test::SkillBulletWorld {
protected:
    BobblingBalls() : SkillBulletWorld("bullets2") {}

    struct Landing {
        const Ovani::ObjectBaseController* enemy;
        int32_t nextPower;
    };
    // Fires the ball and follows it to its end: at each landing, the enemy it went for and the
    // power of its next hit.
    std::vector<Landing> Follow(uint32_t effect, int maxFrames = 10 * kFramesPerSecond) {
        Fire(Ovani::PlayerSkillIDs::BobblingBall, effect, {0, 0, -3});
        std::vector<Landing> landings;
        battle.Frames(1);
        const auto live = Live<BulletBobblingBallController>();
        if (live.size() != 1) return landings;
        BulletBobblingBallController* ball = live[0];
        first = ball->TotalAttackPower();
        int hits = 0;
        for (int f = 0; f < maxFrames && !Live<BulletBobblingBallController>().empty(); ++f) {
            const Ovani::ObjectBaseController* target = ball->currentEnemy.get();
            battle.Frames(1);
            if (ball->currentHitCount != hits) {
                hits = ball->currentHitCount;
                landings.push_back({target, ball->TotalAttackPower()});
            }
        }
        return landings;
    }
    int32_t first = 0;
};

TEST_F(BobblingBalls, ALoneEnemyIsHitOnEveryLandingWithThePowerGrowingEachTime) {
    auto* enemy = Enemy({0, 0, 1});
    battle.Frames(10);
    const auto landings = Follow(kFive);
    EXPECT_EQ(first, 1000);
    ASSERT_EQ(landings.size(), 5u);
    const int32_t powers[] = {1500, 2250, 3375, 5062, 7593};
    for (size_t i = 0; i < landings.size(); ++i) {
        EXPECT_EQ(landings[i].enemy, enemy) << i;
        EXPECT_EQ(landings[i].nextPower, powers[i]) << i;
    }
    EXPECT_TRUE(manager->Lists().empty());
    EXPECT_FALSE(manager->IsAnyOneFadeFlag());
}

TEST_F(BobblingBalls, TwoEnemiesInReachAreHitInTurn) {
    auto* a = Enemy({-1, 0, 0});
    auto* b = Enemy({2, 0, 0});
    battle.Frames(10);
    const auto landings = Follow(kFive);
    ASSERT_EQ(landings.size(), 5u);
    // The nearer first; a new cycle never starts on the one just hit.
    const Ovani::ObjectBaseController* expected[] = {a, b, a, b, a};
    for (size_t i = 0; i < landings.size(); ++i) EXPECT_EQ(landings[i].enemy, expected[i]) << i;
}

TEST_F(BobblingBalls, APowerGrownPastInt32StaysAtItsLargest) {
    Enemy({0, 0, 1}, 0, false, 1000000);
    battle.Frames(10);
    Fire(Ovani::PlayerSkillIDs::BobblingBall, kSixtyOne, {0, 0, -3});
    battle.Frames(1);
    const auto live = Live<BulletBobblingBallController>();
    ASSERT_EQ(live.size(), 1u);
    struct Case {
        float power;
        int32_t total;
    };
    // After 60 hits at ×1.5 the power is 1000 × 1.5^60, far past int32: it stays at the largest.
    const Case cases[] = {{1000.0f, 1000},
                          {5062.5f, 5062},
                          {2.0e9f, 2000000000},
                          {1000.0f * std::pow(1.5f, 60.0f), 2147483520},
                          {std::numeric_limits<float>::infinity(), 2147483520},
                          {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases) {
        live[0]->currentPower = c.power;
        EXPECT_EQ(live[0]->TotalAttackPower(), c.total) << c.power;
    }
}

TEST_F(BobblingBalls, WithNothingInReachItHopsItsReachMissesAndVanishes) {
    Enemy({0, 0, 3});  // 6 from the ball, out of its reach of 2
    battle.Frames(10);
    Fire(Ovani::PlayerSkillIDs::BobblingBall, kShortReach, {0, 0, -3});
    battle.Frames(1);
    const auto live = Live<BulletBobblingBallController>();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_FALSE(live[0]->projectileParam.IsAbleToHit);
    // The 0.3 s hop, then 0.1 s of the miss.
    float furthest = -3.0f;
    for (int f = 0; f < 15 && !Live<BulletBobblingBallController>().empty(); ++f) {
        furthest = std::max(furthest, live[0]->transform()->position().z);
        EXPECT_EQ(live[0]->currentHitCount, 0);
        battle.Frames(1);
    }
    EXPECT_NEAR(furthest, -1.0f, 0.2f);
    EXPECT_TRUE(Live<BulletBobblingBallController>().empty());
}

}  // namespace
