// The director's check of a lifeless turn ball: beyond the stage's collision range it ends at
// once, moving or not; inside, a ball still moving is left to its next contact, and one at rest
// ends, since nothing would ever touch it.
#include <gtest/gtest.h>

#include "battle/BattleWorld.h"
#include "battle/field/BallBaseController.h"
#include "battle/flow/GameTurnOrder.h"
#include "battle/standin/StageStandIn.h"

namespace {

using battle_test::BattleWorld;
using Engine::Vector3;
using Ovani::Battle::StageStandIn;

TEST(BallEnd, ALifelessBallEndsBeyondTheStageOrAtRest) {
    struct Case {
        const char* name;
        Vector3 position;
        Vector3 step;  // its last step's displacement
        bool ends;
    };
    const Case cases[] = {
        {"past the back line, moving", {0, 0, StageStandIn::kBackLineZ - 0.5f}, {0, 0, -0.2f}, true},
        {"on the right wall's centre line, moving", {StageStandIn::kSideWallX, 0, 0}, {0.2f, 0, 0}, true},
        {"beyond the far wall, moving", {0, 0, StageStandIn::kFarWallZ + 1.0f}, {0, 0, 0.2f}, true},
        {"inside, moving", {1, 0, 0}, {0, 0, 0.2f}, false},
        {"inside, at rest", {1, 0, 0}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleWorld battle;
        battle.Start();
        battle.Frames(3);
        Ovani::BallBaseController* ball = battle.EnterBall(c.position, 0.0f, 3000, 10.0f);
        ASSERT_NE(ball, nullptr);
        battle.Do([&] {
            ball->SetLife(0);
            ball->speed = c.step;
            battle.director->turnOrder->UpdateWaveTurn();
        });
        EXPECT_TRUE(ball->IsBuzzerBeater());
        EXPECT_EQ(ball->life(), 0);
        EXPECT_EQ(ball->IsState(Ovani::ObjectState::Dead), c.ends);
    }
}

}  // namespace
