// The shot in a room of two worlds: the watching client mirrors the turn player's aim, an aim
// past the limit takes the guide away on both clients (the turn player tells the other), and a
// service shot not released in time leaves by itself, once, straight ahead at the Just speed, on
// both clients alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "battle/BattleWorld.h"
#include "battle/field/FieldIds.h"
#include "battle/BattleRoom.h"
#include "battle/standin/TurnPresentationStandIn.h"
#include "engine/core/Coverage.h"

namespace {

using battle_test::BattleSetup;
using Framework::Touch::TouchGesture;
using Framework::Touch::TouchParameter;
using Ovani::GameStateID;

// How often a world has sent (or handled) a room event code.
uint64_t TurnShotCodeCount(Engine::World& world, Engine::Coverage::Family family, Ovani::AppNetworkEventCode code) {
    const auto codes = world.Get<Engine::Coverage>().Snapshot().Codes(family);
    const auto it = codes.find(static_cast<int>(code));
    return it == codes.end() ? 0 : it->second;
}

void TurnShotTouch(BattleSetup& s, TouchGesture g, float x, float y) {
    s.Do([&] {
        TouchParameter t(0, {x, y});
        t.Gesture = g;
        s.director->gameShotController->OnTouchEvent(t);
    });
}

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

TEST(RoomTurnShot, AnAimPastTheLimitTakesTheGuideAwayOnBothClients) {
    using Family = Engine::Coverage::Family;
    constexpr auto kStop = Ovani::AppNetworkEventCode::ShotStopSimulated;
    TwoWorlds w;
    ASSERT_TRUE(w.Start());
    w.room.Frames(21);
    ASSERT_TRUE(w.a->director->gameShotController->isActive);
    const auto& aliceGuide = w.a->director->gameShotController->guide;
    const auto& bobGuide = w.b->director->gameShotController->guide;
    TurnShotTouch(*w.a, TouchGesture::Began, 540.0f, 900.0f);
    TurnShotTouch(*w.a, TouchGesture::Drag, 600.0f, 700.0f);
    w.room.Frames(2);
    EXPECT_FALSE(aliceGuide.positionLists().empty());
    EXPECT_FALSE(bobGuide.positionLists().empty()) << "Bob draws the mirrored aim's guide";
    const uint64_t sentBefore = TurnShotCodeCount(w.a->world(), Family::EventSent, kStop);
    const uint64_t handledBefore = TurnShotCodeCount(w.b->world(), Family::EventHandled, kStop);

    // Alice pulls upward: the aim turns past the limit and her guide goes; she tells Bob.
    TurnShotTouch(*w.a, TouchGesture::Drag, 540.0f, 1100.0f);
    w.room.Frames(3);
    EXPECT_TRUE(aliceGuide.positionLists().empty());
    EXPECT_TRUE(bobGuide.positionLists().empty());
    EXPECT_EQ(TurnShotCodeCount(w.a->world(), Family::EventSent, kStop), sentBefore + 1);
    EXPECT_EQ(TurnShotCodeCount(w.b->world(), Family::EventHandled, kStop), handledBefore + 1);
    EXPECT_EQ(TurnShotCodeCount(w.a->world(), Family::EventHandled, kStop), 0u) << "the others' event only";
    // Bob, who does not have the turn, tells nobody when his mirrored guide goes.
    EXPECT_EQ(TurnShotCodeCount(w.b->world(), Family::EventSent, kStop), 0u);

    // Back inside the limit the guide comes back on both.
    TurnShotTouch(*w.a, TouchGesture::Drag, 600.0f, 700.0f);
    w.room.Frames(3);
    EXPECT_FALSE(aliceGuide.positionLists().empty());
    EXPECT_FALSE(bobGuide.positionLists().empty());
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
