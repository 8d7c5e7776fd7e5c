// The shot in a room of two worlds: the watching client mirrors the turn player's aim, and a
// service shot not released in time leaves by itself, once, straight ahead at the Just speed, on
// both clients alike.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/BattleWorld.h"
#include "battle/field/FieldIds.h"
#include "battle/BattleRoom.h"
#include "battle/standin/TurnPresentationStandIn.h"

namespace {

using battle_test::BattleSetup;
using Framework::Touch::TouchGesture;
using Framework::Touch::TouchParameter;
using Ovani::GameStateID;

struct TwoWorlds : battle_test::HarnessBattles {
    bool Start() {
        if (!HarnessBattles::Start()) return false;
        // The turn player serves; the ball reaches the other client through the registry.
        ToAlicesServe({.settleFrames = 2, .hintFrames = 1});
        return a->director->CurrentState() == GameStateID::ServiceShot &&
               b->director->CurrentState() == GameStateID::ServiceShotWait;
    }
};

TEST(RoomTurnShot, TheWatcherMirrorsTheAimAndTheTimeUpShotLeavesOnce) {
    TwoWorlds w;
    ASSERT_TRUE(w.Start());
    ASSERT_EQ(w.b->Do([&] { return w.b->balls->ControlBallCount(); }), 1);
    w.room.Frames(21);  // the floor hint's second
    ASSERT_TRUE(w.a->director->gameShotController->isActive);
    w.a->Do([&] {
        for (auto [g, x, y] : {std::tuple{TouchGesture::Began, 540.0f, 900.0f}, std::tuple{TouchGesture::Drag, 640.0f, 700.0f}}) {
            TouchParameter t(0, {x, y});
            t.Gesture = g;
            w.a->director->gameShotController->OnTouchEvent(t);
        }
    });
    w.room.Frames(2);
    // Bob sees Alice's aim: the same shot angle from the mirrored drag.
    EXPECT_FLOAT_EQ(w.b->director->ShotAngle, w.a->director->ShotAngle);
    EXPECT_NE(w.a->director->ShotAngle, 0.0f);
    // Alice holds the aim past the limit of 3 s: the shot leaves along it by itself.
    const float held = w.a->director->ShotAngle;
    w.room.Seconds(2.5);
    for (BattleSetup* s : {w.a.get(), w.b.get()}) {
        EXPECT_EQ(s->director->CurrentState(), GameStateID::Play);
        EXPECT_FLOAT_EQ(s->director->shotPower, 16.0f);
        EXPECT_FLOAT_EQ(s->director->ShotAngle, held);
    }
    EXPECT_TRUE(w.a->director->isExitShot);
    // The shot's pulse is the turn player's alone, once.
    const auto& aliceCalls = w.a->standIns->turnPresentation->calls;
    const auto& bobCalls = w.b->standIns->turnPresentation->calls;
    EXPECT_EQ(std::count(aliceCalls.begin(), aliceCalls.end(), "Vibrate(1)"), 1);
    EXPECT_EQ(std::count(bobCalls.begin(), bobCalls.end(), "Vibrate(1)"), 0);
}

TEST(RoomTurnShot, WithoutAnAimTheTimeUpShotGoesStraightAhead) {
    TwoWorlds w;
    ASSERT_TRUE(w.Start());
    w.room.Seconds(3.5);
    for (BattleSetup* s : {w.a.get(), w.b.get()}) {
        EXPECT_EQ(s->director->CurrentState(), GameStateID::Play);
        EXPECT_FLOAT_EQ(s->director->ShotAngle, 180.0f);
    }
    // Launched straight ahead on the turn player's client: yaw 180 - 180 = 0.
    auto balls = w.a->Do([&] { return w.a->balls->ControlBalls(); });
    ASSERT_EQ(balls.size(), 1u);
    EXPECT_NEAR(balls[0]->transform()->eulerAngles().y, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(balls[0]->speedPower, 16.0f);
}

}  // namespace
