// A ball through a warp hole, phase by phase: it shrinks in place (1), appears at the exit hole
// with the exit's yaw and grows (2), flies on (3) and is free of the holes again once more than
// 0.5 from the exit (0), the exit hole unable to take it back until then. And the piercing count:
// each counted hit takes one, the last ends the piercing and the ball manager's entry.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/BattleWorld.h"
#include "battle/field/FieldIds.h"

namespace {

using battle_test::BattleWorld;
using Ovani::BallBaseController;
using Ovani::BallFlags;
using Ovani::Flag;
using Out = Ovani::BallObstacleRules::WarpHoleOutDirection;
using Status = BallBaseController::BallWarpStatusID;

float Yaw(BallBaseController* ball) { return std::fmod(ball->transform()->eulerAngles().y + 360.0f, 360.0f); }

TEST(BallWarp, PhasesFromTheEntryToTheExitHole) {
    struct Case {
        const char* what;
        Out direction;
        float yaw;
    };
    const Case cases[] = {
        {"no exit direction keeps the heading", Out::None, 45.0f},
        {"one o'clock", Out::ClockwiseDir01, 30.0f},
        {"three o'clock", Out::ClockwiseDir03, 90.0f},
        {"twelve o'clock", Out::ClockwiseDir12, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BattleWorld battle;
        battle.Start();
        BallBaseController* ball = battle.EnterBall({1, 0, 2}, 45.0f, 20000, 0.0f, Ovani::ObjectState::Wait);
        ASSERT_NE(ball, nullptr);
        battle.Do([&] { ball->Warp({-3, 2, 6}, Ovani::BallObstacleRules::HoleOutHeading(c.direction, nullptr)); });
        EXPECT_TRUE(ball->IsWarping());
        EXPECT_TRUE(ball->IsTemporalWarpResist());
        EXPECT_EQ(ball->warpDestination, Engine::Vector3(-3, 0, 6));  // on the ground
        std::vector<Status> phases{ball->ballWarpStatusID};
        std::vector<float> shrink, grow;
        for (int i = 0; i < 40 && ball->ballWarpStatusID != Status::BallWait; ++i) {
            battle.Frames(1);
            if (phases.back() != ball->ballWarpStatusID) phases.push_back(ball->ballWarpStatusID);
            if (ball->ballWarpStatusID == Status::BallScaleDown) shrink.push_back(ball->dispScale.x);
            if (ball->ballWarpStatusID == Status::BallScaleUp) grow.push_back(ball->transform()->localScale().x);
            // Until it has come out it stays where it went in.
            if (ball->ballWarpStatusID == Status::BallScaleDown) {
                EXPECT_EQ(ball->position(), Engine::Vector3(1, 0, 2));
            }
        }
        EXPECT_EQ(phases, (std::vector<Status>{Status::BallScaleDown, Status::BallScaleUp, Status::BallWait}));
        // 0.3 s each at 30 frames a second: it shrinks toward 0.01 and grows back to 1.
        ASSERT_GE(shrink.size(), 7u);
        EXPECT_TRUE(std::is_sorted(shrink.begin(), shrink.end(), std::greater<>()));
        EXPECT_GE(shrink.back(), 0.01f);
        ASSERT_GE(grow.size(), 7u);
        EXPECT_TRUE(std::is_sorted(grow.begin(), grow.end())) << testing::PrintToString(grow);
        EXPECT_FLOAT_EQ(ball->transform()->localScale().x, 1.0f);
        EXPECT_EQ(ball->position(), Engine::Vector3(-3, 0, 6));
        EXPECT_NEAR(Yaw(ball), c.yaw, 1e-3f);
        EXPECT_FALSE(ball->IsWarping());
        EXPECT_EQ(static_cast<int>(ball->ballWarpStatusID), 3);

        // Still within 0.5 of the exit: the ball waits; beyond it the holes may take it again.
        battle.Do([&] { ball->transform()->set_position({-3, 0, 6.4f}); });
        battle.Frames(1);
        EXPECT_EQ(ball->ballWarpStatusID, Status::BallWait);
        battle.Do([&] { ball->transform()->set_position({-3, 0, 6.6f}); });
        battle.Frames(1);
        EXPECT_EQ(ball->ballWarpStatusID, Status::None);
        EXPECT_FALSE(ball->InWarpHole());
        EXPECT_TRUE(ball->IsTemporalWarpResist());
    }
}

TEST(BallWarp, TheRoomsExitHeadingAndLeavingAtOnce) {
    BattleWorld battle;
    battle.Start();
    BallBaseController* ball = battle.EnterBall({0, 0, 0}, 0.0f, 20000, 0.0f, Ovani::ObjectState::Wait);
    ASSERT_NE(ball, nullptr);
    // The room's event carries the exit hole's heading.
    battle.Do([&] { ball->Warp(Engine::Vector3(2, 0, 2), Engine::Vector3(1, 0, 0)); });
    ASSERT_TRUE(battle_test::StepUntil(battle.world(), [&] { return ball->ballWarpStatusID == Status::BallWait; }, 40));
    EXPECT_NEAR(Yaw(ball), 90.0f, 1e-3f);
    // A return shot takes a ball out of a warp half way, whole.
    battle.Do([&] {
        ball->Warp(Engine::Vector3(5, 0, 5), Ovani::BallObstacleRules::HoleOutHeading(Out::ClockwiseDir06, nullptr));
        ball->SetBallFlags(Flag(BallFlags::WarpHole));
    });
    battle.Frames(3);
    battle.Do([&] { ball->ExitWarp(); });
    EXPECT_EQ(ball->ballWarpStatusID, Status::None);
    EXPECT_FALSE(ball->IsWarping());
    EXPECT_FALSE(ball->InWarpHole());
    EXPECT_EQ(ball->dispScale, Engine::Vector3::one());
}

TEST(BallPierce, EachCountedHitTakesOneAndTheLastEndsIt) {
    struct Case {
        int32_t count;
        int hits;
        int32_t left;
        bool piercing;
    };
    const Case cases[] = {{1, 0, 1, true}, {1, 1, 0, false}, {1, 2, 0, false}, {3, 1, 2, true}, {3, 3, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " count, " << c.hits << " hits");
        BattleWorld battle;
        battle.Start();
        battle.Frames(3);  // the room's solo turn is this client's once loading has ended
        BallBaseController* ball = battle.EnterBall({0, 0, 0}, 0.0f, 20000, 0.0f, Ovani::ObjectState::Wait);
        ASSERT_NE(ball, nullptr);
        battle.Do([&] {
            battle.balls->transfixCount = c.count;
            ball->InitTransfix();
            EXPECT_FALSE(ball->IsReflect());
            // Each hit goes out as the room's event and is counted on every client.
            for (int i = 0; i < c.hits; ++i) ball->DecTransfixCounter();
        });
        EXPECT_EQ(ball->TransfixCounter(), c.left);
        EXPECT_EQ(battle.Do([&] { return ball->RemainingTransfixCount(); }), c.left);
        EXPECT_EQ(ball->IsForceTransfix(), c.piercing);
        EXPECT_EQ(ball->IsReflect(), !c.piercing);
        EXPECT_EQ(battle.Do([&] { return battle.balls->registers.GetTransfixCountNum(); }), c.piercing ? 1 : 0);
    }

    // Clearing ends it at once, whatever is left.
    BattleWorld battle;
    battle.Start();
    battle.Frames(3);
    BallBaseController* ball = battle.EnterBall({0, 0, 0}, 0.0f, 20000, 0.0f, Ovani::ObjectState::Wait);
    ASSERT_NE(ball, nullptr);
    battle.Do([&] {
        battle.balls->transfixCount = 3;
        ball->InitTransfix();
        ball->ClearTransfixCounter();
    });
    EXPECT_EQ(ball->TransfixCounter(), 0);
    EXPECT_EQ(battle.Do([&] { return ball->RemainingTransfixCount(); }), 0);
    EXPECT_FALSE(ball->IsForceTransfix());
}

}  // namespace
