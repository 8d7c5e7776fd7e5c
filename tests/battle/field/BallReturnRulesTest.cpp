// The racket return's tables: the speed of each judgement with the ability bonus, the stop that
// follows, the hit-angle clamps and the flick and tap angles.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/field/BallReturnRules.h"

namespace {

using Ovani::BallReturnTuning;
using Ovani::JudgeID;
namespace B = Ovani::BallReturn;

TEST(BallReturnRules, EachJudgementSetsItsSpeedUnclampedWithTheAbilityBonus) {
    const BallReturnTuning t;
    struct Case {
        JudgeID judge;
        int32_t ability;
        float expected;
    };
    const Case cases[] = {
        {JudgeID::Just, 0, 16.0f},          // even from a ball flying at 30
        {JudgeID::Just, 2000, 18.0f},
        {JudgeID::Early, 0, 12.0f},         {JudgeID::Late, 0, 12.0f},
        {JudgeID::LateBackNear, 0, 16.0f},  {JudgeID::LateBackFar, 0, 16.0f},
        {JudgeID::ChargeJust1, 0, 29.0f},   {JudgeID::ChargeJust2, 0, 33.0f},
        {JudgeID::ChargeJust2, 5000, 38.0f},  // above the normal range of 30: a return does not clamp
        {JudgeID::Miss, -1000, 9.0f},
        {JudgeID::None, 0, 30.0f},          {JudgeID::Invalid, 500, 30.5f},
        {JudgeID::Damage, 0, 30.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.judge));
        EXPECT_FLOAT_EQ(B::SpeedPower(t, c.judge, 30.0f, c.ability), c.expected);
    }
    EXPECT_EQ(B::ChargedJudge(JudgeID::Just, 2), JudgeID::ChargeJust2);
    EXPECT_EQ(B::ChargedJudge(JudgeID::Just, 1), JudgeID::ChargeJust1);
    EXPECT_EQ(B::ChargedJudge(JudgeID::Early, 0), JudgeID::Early);
    EXPECT_FLOAT_EQ(B::ClampSpeedPower(t, 38.0f, false), 30.0f);
    EXPECT_FLOAT_EQ(B::ClampSpeedPower(t, 2.0f, false), 6.0f);
    EXPECT_FLOAT_EQ(B::ClampSpeedPower(t, 12.0f, true), 0.8f);
}

TEST(BallReturnRules, TheRacketStopOfEachJudgementAndWhatItTriggers) {
    BallReturnTuning t;
    struct Case {
        JudgeID judge;
        float duration, rate;
        bool stops, just, disp;
    };
    const Case cases[] = {
        {JudgeID::Just, 0.2f, 0.01f, true, true, true},
        {JudgeID::ChargeJust1, 0.2f, 0.01f, true, true, true},
        {JudgeID::ChargeJust2, 0.2f, 0.01f, true, true, true},
        {JudgeID::Early, 0.2f, 0.01f, true, false, true},
        {JudgeID::Late, 0.2f, 0.01f, true, false, true},
        {JudgeID::LateBackNear, 0.2f, 0.01f, true, false, true},
        {JudgeID::LateBackFar, 0.2f, 0.0f, true, false, true},  // no compiled rate: stands still
        {JudgeID::Miss, 0.2f, 0.0f, true, false, false},
        {JudgeID::None, 0.25f, 0.01f, false, false, true},     // stopTime 0.5 x judgeRate 0.5
        {JudgeID::Damage, 0.25f, 0.01f, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.judge));
        const auto stop = B::Stop(t, c.judge, 0.5f);
        EXPECT_FLOAT_EQ(stop.duration, c.duration);
        EXPECT_FLOAT_EQ(stop.stopTimeRate, c.rate);
        EXPECT_EQ(B::StartsRacketStop(c.judge), c.stops);
        EXPECT_EQ(B::IsJustFamily(c.judge), c.just);
        EXPECT_EQ(B::IsDispJudge(c.judge), c.disp);
    }
    t.stopTimeRateMiss = 0.05f;  // a scene's own rate
    EXPECT_FLOAT_EQ(B::Stop(t, JudgeID::Miss, 1.0f).stopTimeRate, 0.05f);
    EXPECT_FLOAT_EQ(B::ContinuousAttackStop(t).duration, 0.2f);
    EXPECT_FLOAT_EQ(B::ContinuousAttackStop(t).stopTimeRate, 0.01f);
}

TEST(BallReturnRules, FlickAndTapAnglesAndTheirClamps) {
    const BallReturnTuning t;
    // A flick of 60 degrees returns at 45; a tap reflected to -40 returns at -25.
    const float flick = B::FlickAngle({0, 0, 0}, {std::sqrt(3.0f), 0, 1});
    EXPECT_NEAR(flick, 60.0f, 1e-3f);
    EXPECT_FLOAT_EQ(B::ClampHitAngle(t, flick), 45.0f);
    EXPECT_FLOAT_EQ(B::ClampHitAngle(t, -80.0f), -45.0f);
    // A ball coming in at yaw 180 + 40 (towards the player, drifting to -x) bounces off (0, 0, 1)
    // to yaw -40.
    const float rad = 220.0f / 57.29578f;
    const float tap = B::Reflect({std::sin(rad), 0, std::cos(rad)}, {0, 0, 1});
    EXPECT_NEAR(tap, -40.0f, 1e-3f);
    EXPECT_FLOAT_EQ(B::ClampHitAngleTap(t, tap), -25.0f);
    EXPECT_FLOAT_EQ(B::ClampHitAngleTap(t, 10.0f), 10.0f);
    EXPECT_NEAR(B::Reflect({0, 0, -1}, {0, 0, 1}), 0.0f, 1e-4f);
}

}  // namespace
