// A racket return on a ball of a loaded solo battle: the judged ball turns to the hit angle and
// takes its judgement's speed, stops a moment at its crawl rate, and cannot be returned again
// until judged anew; the charge stages and the stop's end.
#include <gtest/gtest.h>

#include "battle/BattleWorld.h"
#include "battle/field/BallBaseController.h"
#include "battle/standin/BattleStandIns.h"

namespace {

using battle_test::BattleWorld;
using Ovani::JudgeID;

TEST(BallReturn, AJudgedReturnSetsItsSpeedAndStopsAMoment) {
    BattleWorld battle;
    battle.Start();
    battle.Frames(3);
    battle.ForcePlay();
    Ovani::BallBaseController* ball = battle.EnterBall({0, 0, -5}, 180.0f, 20000, 30.0f);
    ASSERT_NE(ball, nullptr);
    struct Case {
        JudgeID judge;
        int32_t chargeStage;
        int32_t ability;
        float speed, stopRate;
    };
    const Case cases[] = {
        {JudgeID::Just, 0, 0, 16.0f, 0.01f},  // from 30, exactly 16: a return is not clamped
        {JudgeID::Just, 0, 2000, 18.0f, 0.01f},
        {JudgeID::Just, 2, 0, 33.0f, 0.01f},
        {JudgeID::Early, 0, 0, 12.0f, 0.01f},
        {JudgeID::Miss, 0, 0, 10.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.judge));
        battle.Do([&] {
            ball->stopTimer.reset();
            ball->stopTimeRate = 1.0f;
            ball->controlInvalidTimer = 0.0f;
            ball->speedPower = 30.0f;
            // The ball's card carries the speed bonus as an ability that always applies.
            auto& effects = battle.standIns->quest->cards[static_cast<size_t>(ball->CardIndex())].abilityEffects;
            effects.clear();
            if (c.ability != 0) effects.push_back({7 /* UpBallSpeed */, 1 /* AlWays */, 0, 0, c.ability});
            ball->set_judgeID(c.judge);
            ball->judgeRate = c.judge == JudgeID::Just ? 1.0f : 0.5f;
            ball->ReturnBall(20.0f, c.chargeStage, true);
        });
        EXPECT_FLOAT_EQ(ball->speedPower, c.speed);
        EXPECT_TRUE(ball->IsStopTimer());
        EXPECT_FLOAT_EQ(ball->stopTimeRate, c.stopRate);
        EXPECT_NEAR(ball->transform()->eulerAngles().y, 20.0f, 1e-3f);
        EXPECT_FLOAT_EQ(ball->controlInvalidTimer, 0.5f);
        // Judged no more: a second return changes nothing.
        EXPECT_EQ(ball->judgeID(), JudgeID::None);
        battle.Do([&] { ball->ReturnBall(-20.0f, 0, true); });
        EXPECT_NEAR(ball->transform()->eulerAngles().y, 20.0f, 1e-3f);
    }
    battle.Do([&] { battle.standIns->quest->cards[static_cast<size_t>(ball->CardIndex())].abilityEffects.clear(); });
    // The stop ends after 0.2 s and the ball moves at full rate again.
    battle.Frames(7);
    EXPECT_FALSE(ball->IsStopTimer());
    EXPECT_FLOAT_EQ(ball->stopTimeRate, 1.0f);
    // An unjudged ball is not returned.
    battle.Do([&] {
        ball->ResetJudge();
        ball->ReturnBall(45.0f, 0, false);
    });
    EXPECT_FALSE(ball->IsStopTimer());
}

}  // namespace
