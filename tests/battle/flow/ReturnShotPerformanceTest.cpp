// The return shot on the turn player's client and another: one gauge paid even while a special
// attack runs, the ball re-created only by the turn player with its life plus 1000 and its skill
// time and distance kept, the sub-states in order, the service shot checked at the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/flow/GameSpecialShotParameter.h"
#include "battle/flow/ReturnShotPerformance.h"

namespace {

using namespace Ovani::Battle;
using Sub = ReturnShotPerformance::SubState;

TEST(ReturnShotPerformanceTest, GaugeOffersAndPays) {
    GameSpecialShotParameter gauge;
    gauge.isSpecialAttackRunning = [] { return true; };
    ReturnShotPerformance r;
    gauge.ChargeNumber = 999;
    EXPECT_EQ(r.GetBulletTimeRate(gauge), 0.0f);  // less than a gauge: not offered
    gauge.ChargeNumber = 1500;
    EXPECT_EQ(r.GetBulletTimeRate(gauge), 1.0f);
    r.ReturnShotEvent(gauge);
    EXPECT_EQ(gauge.ChargeNumber, 500);
}

TEST(ReturnShotPerformanceTest, SubStatesRunToTheNextServiceShot) {
    ReturnShotPerformance r;
    std::vector<std::string> log;
    int moveFrames = 0, cutinFrames = 0;
    int32_t ballLife = -1;
    r.hooks.moveBalls = [&](float) { return ++moveFrames >= 15; };  // 0.5 s at 30 frames a second
    r.hooks.recreateBall = [&](int32_t life, float skill, float moved) {
        log.push_back("recreate " + std::to_string(life) + " " + std::to_string(static_cast<int>(skill * 10)) + " " +
                      std::to_string(static_cast<int>(moved)));
    };
    r.hooks.setBallLife = [&](int32_t life) {
        ballLife = life;
        return true;
    };
    r.hooks.startCutin = [&] {
        log.push_back("cutin");
        cutinFrames = 20;
    };
    r.hooks.isCutinPlaying = [&] { return cutinFrames-- > 0; };
    r.hooks.sendCutin = [&] { log.push_back("send cutin"); };
    r.hooks.checkShot = [&] { log.push_back("check shot"); };
    r.Init(true, 1800, 2.5f, 31.0f);
    EXPECT_TRUE(r.isAfterReturnShot);
    std::vector<Sub> seen{r.subState()};
    for (int i = 0; i < 120 && r.subState() != Sub::Exit; ++i) {
        r.Update(1.0f / 30.0f, true);
        if (seen.back() != r.subState()) seen.push_back(r.subState());
    }
    EXPECT_EQ(seen, (std::vector<Sub>{Sub::BGToneDown, Sub::AddBallLife, Sub::StartCutin, Sub::WaitCutin, Sub::BGToneUp,
                                      Sub::Exit}));
    EXPECT_EQ(ballLife, 2800);
    EXPECT_EQ(log, (std::vector<std::string>{"recreate 1800 25 31", "cutin", "send cutin", "check shot"}));

    // Another client keeps its own last values and never re-creates the ball.
    ReturnShotPerformance other;
    int recreated = 0;
    other.hooks.recreateBall = [&](int32_t, float, float) { ++recreated; };
    other.hooks.setBallLife = [&](int32_t life) {
        ballLife = life;
        return true;
    };
    other.Init(false, 1800, 2.5f, 31.0f);
    for (int i = 0; i < 60; ++i) other.Update(1.0f / 30.0f, false);
    EXPECT_EQ(recreated, 0);
    EXPECT_EQ(ballLife, 1000);
    EXPECT_FALSE(other.isCheckShot);
}

}  // namespace
