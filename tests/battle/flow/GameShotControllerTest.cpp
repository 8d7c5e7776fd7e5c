// The aim from injected touches on a 1000 x 800 screen: where a drag may begin, the angle and
// the pull, the release that shoots or cancels by the limit and the guide path.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/flow/GameShotController.h"

namespace {

using Framework::Touch::TouchGesture;
using Framework::Touch::TouchParameter;
using Ovani::BallSkillShotType;
using Ovani::GameShotController;

TouchParameter Touch(TouchGesture g, float x, float y) {
    TouchParameter t(0, {x, y});
    t.Gesture = g;
    return t;
}

class Shot : public ::testing::Test {
protected:
    Shot() {
        shot.SetupTouchArea(1000, 800);
        shot.isActive = true;
        shot.OnBeginDragEvent += [this] { log.push_back("begin"); };
        // The director draws the guide for every aim it is told of.
        shot.OnDragEvent += [this](float angle, float) { shot.Simulated(angle, shot.SimulatedMode()); };
        shot.OnEndDragEvent += [this](float angle, float pull, bool) {
            log.push_back("end " + std::to_string(static_cast<int>(std::lround(angle))) + " " +
                          std::to_string(static_cast<int>(std::lround(pull))));
        };
        shot.OnCancelDragEvent += [this] { log.push_back("cancel"); };
        shot.OnPlaySound += [this](int id) { log.push_back("se " + std::to_string(id)); };
    }
    void Send(TouchGesture g, float x, float y) {
        auto t = Touch(g, x, y);
        shot.OnTouchEvent(t);
    }

    GameShotController shot;
    std::vector<std::string> log;
};

TEST_F(Shot, ADragInsideTheAreaShootsAtItsAngleWithThePullOfTheLastMove) {
    EXPECT_FLOAT_EQ(shot.limitLeft(), 100.0f);
    EXPECT_FLOAT_EQ(shot.limitTop(), 720.0f);
    Send(TouchGesture::Began, 50, 400);  // in the outer margin: no drag
    EXPECT_FALSE(shot.IsBeginDrag());
    Send(TouchGesture::Began, 500, 400);
    shot.Update(0.25f);
    EXPECT_FLOAT_EQ(shot.DragTime(), 0.25f);
    // An unmoved drag points at -90.
    EXPECT_FLOAT_EQ(shot.CalcAngle({500, 400}), -90.0f);
    // Pulled straight down the screen: the ball goes straight forward (0).
    EXPECT_NEAR(shot.CalcAngle({500, 300}), 0.0f, 1e-4f);
    EXPECT_NEAR(shot.CalcAngle({600, 300}), -45.0f, 1e-3f);  // down and to the right: negative
    Send(TouchGesture::Drag, 560, 200);
    Send(TouchGesture::Flick, 900, 10);  // the release's own pull does not count
    // The release's angle (-46) with the last drag's pull (209), not the release's.
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "end -46 209"}));
    EXPECT_FALSE(shot.IsBeginDrag());
    // A pull beyond the maximum is the maximum: the rate is 1, and the speed does not follow it.
    Send(TouchGesture::Began, 500, 700);
    Send(TouchGesture::Drag, 500, 150);
    EXPECT_FLOAT_EQ(shot.PullLengthRate(), 1.0f);
}

TEST_F(Shot, ReleasesOutsideTheLimitOrWithoutAGuideCancel) {
    struct Case {
        BallSkillShotType mode;
        bool drag;
        float releaseAngle;  // degrees from straight down the screen
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {BallSkillShotType::Normal, true, 101.0f, {"begin", "se 70002", "cancel"}},
        {BallSkillShotType::Normal, true, 99.0f, {"begin", "end 99 100"}},
        {BallSkillShotType::Artillery, true, 51.0f, {"begin", "se 70002", "cancel"}},
        // A tap without movement: -90 and no guide; within the normal limit a silent cancel,
        // beyond the artillery limit the cancel sound.
        {BallSkillShotType::Normal, false, -90.0f, {"begin", "cancel"}},
        {BallSkillShotType::Artillery, false, -90.0f, {"begin", "se 70002", "cancel"}},
    };
    for (const auto& c : cases) {
        log.clear();
        shot.StopSimulated();
        shot.SetSimulatedMode(c.mode);
        Send(TouchGesture::Began, 500, 400);
        const float rad = (c.releaseAngle + 90.0f) / 57.29578f;
        // The point at that aim, 100 pixels from the start (y grows up the screen).
        const float x = 500 + 100 * std::cos(rad), y = 400 - 100 * std::sin(rad);
        if (c.drag) Send(TouchGesture::Drag, x, y);
        Send(TouchGesture::Tap, c.drag ? x : 500, c.drag ? y : 400);
        EXPECT_EQ(log, c.expected) << c.releaseAngle;
        EXPECT_FALSE(shot.IsBeginDrag());
    }
    // Input is off while inactive or over a control.
    shot.isActive = false;
    log.clear();
    Send(TouchGesture::Began, 500, 400);
    shot.isActive = true;
    auto onUi = Touch(TouchGesture::Began, 500, 400);
    onUi.IsOnUI = true;
    shot.OnTouchEvent(onUi);
    EXPECT_TRUE(log.empty());
}

}  // namespace
