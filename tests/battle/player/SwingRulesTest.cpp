#include <gtest/gtest.h>

#include <vector>

#include "battle/player/SwingRules.h"

namespace {

using namespace Ovani::Battle;
using namespace Ovani::Battle::SwingRules;
using Ovani::JudgeID;
using Engine::Vector3;

// The range-up flag lifts Early and LateBackNear to Just but leaves Late and LateBackFar as
// judged; the debug flag lifts even LateBackFar. With both flags off, an Early passes through
// unchanged.
TEST(SwingRulesTest, TheSupportItemMakesJustOfEverythingButTheLateOnes) {
    struct Case {
        JudgeID judged;
        bool rangeUp, debug;
        JudgeID expect;
    };
    const std::vector<Case> cases = {
        {JudgeID::Early, false, false, JudgeID::Early},
        {JudgeID::Early, true, false, JudgeID::Just},
        {JudgeID::LateBackNear, true, false, JudgeID::Just},
        {JudgeID::Just, true, false, JudgeID::Just},
        {JudgeID::Late, true, false, JudgeID::Late},
        {JudgeID::LateBackFar, true, false, JudgeID::LateBackFar},
        {JudgeID::LateBackFar, false, true, JudgeID::Just},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ApplySupport(c.judged, c.rangeUp, c.debug), c.expect) << static_cast<int>(c.judged);
    }
    // The full rates need both a Just and a true second argument. A Just without the flag gives
    // 0.5, and an Early with it still gives 0.5 and no just speed.
    EXPECT_FLOAT_EQ(RatesOf(JudgeID::Just, true).judgeRate, 1.0f);
    EXPECT_FLOAT_EQ(RatesOf(JudgeID::Just, true).justSpeedRate, 1.0f);
    EXPECT_FLOAT_EQ(RatesOf(JudgeID::Just, false).judgeRate, 0.5f);
    EXPECT_FLOAT_EQ(RatesOf(JudgeID::Early, true).judgeRate, 0.5f);
    EXPECT_FLOAT_EQ(RatesOf(JudgeID::Early, true).justSpeedRate, 0.0f);
}

TEST(SwingRulesTest, FlickAndTapAnglesAreClampedToTheirLimits) {
    // Both points have x = 1, so the angle is 0, and the height difference of 3 plays no part.
    EXPECT_FLOAT_EQ(FlickHitAngle(Vector3(1, 0, 0), Vector3(1, 3, 5), 45), 0.0f);
    // The free angle is atan(10 / 1), about 84 degrees, cut to the limit of 45 with the sign of
    // the side kept.
    EXPECT_FLOAT_EQ(FlickHitAngle(Vector3(0, 0, 0), Vector3(10, 0, 1), 45), 45.0f);
    EXPECT_FLOAT_EQ(FlickHitAngle(Vector3(0, 0, 0), Vector3(-10, 0, 1), 45), -45.0f);
    // atan(1 / 1) is 45 degrees by itself, so this value comes from the arithmetic and gets a
    // tolerance.
    EXPECT_NEAR(FlickHitAngle(Vector3(0, 0, 0), Vector3(1, 0, 1), 45), 45.0f, 1e-4f);
    // A ball coming straight at the players goes straight back; a slanted one mirrors its slant.
    EXPECT_FLOAT_EQ(TapHitAngle(Vector3(0, 0, -1), 25), 0.0f);
    // Equal sideways and forward parts are a slant of 45 degrees, cut to the limit of 25.
    EXPECT_FLOAT_EQ(TapHitAngle(Vector3(1, 0, -1), 25), 25.0f);
    EXPECT_FLOAT_EQ(TapHitAngle(Vector3(-1, 0, -1), 25), -25.0f);
    // atan(0.1 / 1) is 5.7106 degrees, inside the limit, so the slant comes through uncut.
    EXPECT_NEAR(TapHitAngle(Vector3(-0.1f, 0, -1), 25), -5.7106f, 1e-3f);
}

// The sign of param picks the side of a flick and the sign of dx that of a tap, and zero falls
// differently: a flick at 0 is a backhand, a tap at 0 a forehand. LateBackFar adds a dive to
// either gesture, with its own kind for each side.
TEST(SwingRulesTest, TheSwingFollowsTheGestureTheSideAndTheJudgement) {
    struct Case {
        bool flick;
        float param, dx;
        JudgeID judge;
        PlayerAnimID animation;
        bool backhand;
        DiveKind dive;
    };
    using A = PlayerAnimID;
    const std::vector<Case> cases = {
        {true, -10, 0, JudgeID::Just, A::atk_spin_1st_r, false, DiveKind::None},
        {true, 10, 0, JudgeID::Just, A::atk_spin_1st_l, true, DiveKind::None},
        {true, 0, 0, JudgeID::Just, A::atk_spin_1st_l, true, DiveKind::None},
        {true, -10, 0, JudgeID::LateBackFar, A::atk_spin_1st_r, false, DiveKind::LateFarFlick},
        {true, 10, 0, JudgeID::LateBackFar, A::atk_spin_1st_l, true, DiveKind::BackhandLateFarFlick},
        {false, 0, 0, JudgeID::Just, A::atk_normal_1st_r, false, DiveKind::None},
        {false, 0, -0.1f, JudgeID::Just, A::atk_normal_1st_l, true, DiveKind::None},
        {false, 0, 1, JudgeID::Invalid, A::atk_normal_1st_r, false, DiveKind::None},
        {false, 0, 1, JudgeID::LateBackNear, A::atk_backward_short_r, false, DiveKind::None},
        {false, 0, -1, JudgeID::LateBackNear, A::atk_backward_short_l, true, DiveKind::None},
        {false, 0, 1, JudgeID::Miss, A::atk_late_near_r, false, DiveKind::None},
        {false, 0, -1, JudgeID::Miss, A::atk_late_near_l, true, DiveKind::None},
        {false, 0, 1, JudgeID::LateBackFar, A::atk_normal_1st_r, false, DiveKind::LateFar},
        {false, 0, -1, JudgeID::LateBackFar, A::atk_normal_1st_r, true, DiveKind::BackhandLateFar},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const SwingChoice s = ChooseSwing(c.flick, c.param, c.judge, c.dx);
        EXPECT_EQ(s.backhand, c.backhand) << i;
        EXPECT_EQ(s.dive, c.dive) << i;
        // For a tap that dives, the animation ChooseSwing returns is not compared, so the
        // animation column of the last two rows has no effect. The dive's own animations come from
        // DiveAnimation, checked below.
        if (c.dive == DiveKind::None || c.flick) {
            EXPECT_EQ(s.animation, c.animation) << i;
        }
    }
    EXPECT_EQ(DiveAnimation(DiveKind::LateFar, 0), PlayerAnimID::atk_backward_long_swing_r);
    EXPECT_EQ(DiveAnimation(DiveKind::BackhandLateFar, 1), PlayerAnimID::atk_backward_long_rolling_l);
    EXPECT_EQ(DiveAnimation(DiveKind::LateFarFlick, 1), PlayerAnimID::atk_backward_long_flickattack_end_r);
    EXPECT_EQ(DiveAnimation(DiveKind::BackhandLateFarFlick, 0), PlayerAnimID::atk_backward_long_flickattack_l);

    EXPECT_EQ(HitSoundId(JudgeID::Just), 20004);
    EXPECT_EQ(HitSoundId(JudgeID::LateBackFar), 20005);
    EXPECT_EQ(HitSoundId(JudgeID::ChargeJust1), 20005);
    for (JudgeID silent : {JudgeID::Invalid, JudgeID::None, JudgeID::Miss}) EXPECT_EQ(HitSoundId(silent), 0);
    EXPECT_EQ(VoiceOf(JudgeID::Just), SwingVoice::Vorch);
    EXPECT_EQ(VoiceOf(JudgeID::Early), SwingVoice::Normal);
    EXPECT_EQ(VoiceOf(JudgeID::Late), SwingVoice::Diving);
    EXPECT_EQ(VoiceOf(JudgeID::LateBackFar), SwingVoice::Diving);
    EXPECT_EQ(VoiceOf(JudgeID::LateBackNear), SwingVoice::None);
}

TEST(SwingRulesTest, OnlyAJustOpensTheContinuedAttackWindowForItsTimeAndLock) {
    EXPECT_FALSE(ContinuousAttackWindow(JudgeID::Early, 0.5f, 0.5f).has_value());
    // The two times add up: 0.5 + 0.5 gives a window of 1 s, so nine updates of 0.1 s leave it
    // open and the tenth ends it.
    auto window = ContinuousAttackWindow(JudgeID::Just, 0.5f, 0.5f);
    ASSERT_TRUE(window.has_value());
    for (int i = 0; i < 9; ++i) window->Update(0.1f);
    EXPECT_FALSE(window->IsFinish());  // a release 0.9 s later still only asks for the continued attack
    window->Update(0.1f);
    EXPECT_TRUE(window->IsFinished());
}

// The rate is the heading, brought into -180 to 180, divided by the second argument and kept
// between 0.2 and 1 in size. So 18 / 45 = 0.4, 355 becomes -5 and is raised to -0.2, 270 becomes
// -90 and is cut to -1, and -340 becomes 20, giving 0.444. A heading of exactly 0 takes the
// positive floor.
TEST(SwingRulesTest, TheContinuedAttackCurvesByHeadingWithAFloorOfOneFifth) {
    struct Case {
        float heading, rate;
    };
    for (const Case& c : std::vector<Case>{{5, 0.2f}, {355, -0.2f}, {18, 0.4f}, {60, 1.0f}, {-60, -1.0f},
                                           {0, 0.2f}, {270, -1.0f}, {-340, 0.4444444f}}) {
        EXPECT_NEAR(ContinuousAttackCurveRate(c.heading, 45), c.rate, 1e-5f) << c.heading;
    }
}

TEST(SwingRulesTest, AFarLateDiveSlidesToTheBallThenHalfAsFarAgainInsideTheOuterRange) {
    PlayerMoveRangeController::Rect outer;
    outer.limitLeft = -6;
    outer.limitRight = 6;
    outer.limitFront = 2;
    outer.limitBack = -7;
    const Vector3 start(1, 0, -2);
    const Vector3 ball(1, 0, -6);
    const Engine::Quaternion heading = Engine::Quaternion::LookRotation(ball - start);
    // The ball is 4 behind the start, so the first point is z = -6 and the second is 1.5 x 4 = 6
    // from the start, z = -8. That is past the back limit of -7: the plan is not clamped, the
    // position along it is.
    const DivePlan plan = PlanDive(start, heading, (ball - start).magnitude(), 1.5f);
    EXPECT_NEAR(plan.attackPosition.x, 1, 1e-5f);
    EXPECT_NEAR(plan.attackPosition.z, -6, 1e-5f);
    EXPECT_NEAR(plan.attackPositionNext.z, -8, 1e-5f);

    const Vector3 first = DivePosition(start, plan.attackPosition, 1.0f, outer);
    EXPECT_NEAR(first.z, -6, 1e-5f);
    const Vector3 second = DivePosition(plan.attackPosition, plan.attackPositionNext, 1.0f, outer);
    EXPECT_NEAR(second.z, -7, 1e-5f);  // clamped at the back of the outer range
    // Steps of 0.125 are exact in binary, so the last sample is t = 1 and the limits are checked
    // along the whole slide.
    for (float t = 0; t <= 1.0f; t += 0.125f) {
        const Vector3 p = DivePosition(plan.attackPosition, plan.attackPositionNext, t, outer);
        EXPECT_GE(p.z, -7.0f);
        EXPECT_LE(p.x, 6.0f);
    }
}

TEST(SwingRulesTest, TheAutomaticMoveWaitsAFifthOfASecondThenRampsAndStopsNearTheBall) {
    AutoMove move;
    const AutoMove::Tuning tuning;
    const float frame = 0.05f;
    // A distance of 0.5 is too near to start a move. These ten frames last 0.5 s, longer than the
    // delay, and must not use any of it up.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(move.Update(0.5f, frame, tuning).action, AutoMove::Action::None);

    std::vector<AutoMove::Action> actions;
    float dragX = 0;
    for (int i = 0; i < 8; ++i) {
        const AutoMove::Step s = move.Update(1.0f, frame, tuning);
        actions.push_back(s.action);
        if (s.action == AutoMove::Action::Run) {
            EXPECT_LT(s.dragX, dragX + 1e-6f);  // the stick leans away from the ball's side, ever more
            dragX = s.dragX;
            EXPECT_FLOAT_EQ(s.targetX, 1.0f);
        }
    }
    using A = AutoMove::Action;
    // The first update starts the delay, four frames of 0.05 s spend it, then it runs.
    EXPECT_EQ(actions, (std::vector<A>{A::Delay, A::Delay, A::Delay, A::Delay, A::Run, A::Run, A::Run, A::Run}));
    EXPECT_FLOAT_EQ(dragX, -20.0f);
    EXPECT_EQ(move.Update(0.6f, frame, tuning).action, A::None);  // between the distances: carry on
    EXPECT_TRUE(move.IsRunning());
    // Stopping goes by the size of the distance: -0.3 ends a run that began towards +1.
    EXPECT_EQ(move.Update(-0.3f, frame, tuning).action, A::End);
    EXPECT_FALSE(move.IsRunning());
    EXPECT_EQ(move.Update(-1.0f, frame, tuning).action, A::Delay);  // afresh from idle
}

}  // namespace
