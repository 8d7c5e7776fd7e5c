// The turn player's ball is a root collider and a visible sphere, both solid: whatever they touch
// together is met once. Each pass through an obstacle sends one trigger and cuts the speed once;
// each wall hit takes 0.9 of the speed once, uses one pierce and shows one hit, at a served
// speed and at the top speed.
#include <gtest/gtest.h>

#include "battle/BattleWorld.h"
#include "battle/EventTap.h"
#include "battle/field/BallBaseController.h"
#include "battle/standin/FieldObjectStandIns.h"
#include "battle/standin/PresentationStandIns.h"
#include "battle/standin/StageStandIn.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "net/room/events/EventRecords.h"

namespace battle_test {
namespace {

using Engine::Vector3;
using Ovani::BallBaseController;
using Ovani::ObjectID;
using Ovani::ObjectTypeID;
using Ovani::ObstacleTriggerParameter;
using Ovani::Battle::ObstacleStandIn;

class BallContactsOnce : public ::testing::Test {
protected:
    void SetUp() override {
        battle.Start();
        battle.Frames(3);  // the solo turn is this client's
        battle.ForcePlay();
        battle.Do([&] {
            triggers = EventTap<ObstacleTriggerParameter>::On(Ovani::AppNetworkEventCode::ObstacleTrigger);
            auto& rates = battle.balls->obstacleDecelearationRates;
            rates.windDecelearationRate = 0.8f;
            rates.warpDecelearationRate = 0.7f;
        });
    }
    // A ball of the turn player at full life, both of its colliders solid.
    BallBaseController* Ball(const Vector3& at, float speed) {
        BallBaseController* ball = battle.EnterBall(at, 0.0f, 60000, speed);
        if (!ball) return nullptr;
        EXPECT_FALSE(ball->sphereCollider->isTrigger);
        EXPECT_TRUE(ball->sphereCollider->isActiveAndEnabled());
        return ball;
    }
    void Clear() {
        battle.Do([&] { battle.balls->DestroyAll(); });
        battle.Frames(1);
    }

    BattleWorld battle;
    std::shared_ptr<EventTap<ObstacleTriggerParameter>> triggers;
};

TEST_F(BallContactsOnce, EachPassThroughAnObstacleSendsOneTriggerAndCutsTheSpeedOnce) {
    struct Case {
        const char* what;
        ObjectID id;
        float kept;      // of the speed, at the pass
        float leaving;   // or the speed the ball leaves with (0: none)
    };
    const Case cases[] = {
        // Leaving the floor gives the cruise speed.
        {"slow floor", Ovani::ObjectIDs::Obstacle_SlowDownFloor_Circle, 1.0f, 8.0f},
        {"wind zone", Ovani::ObjectIDs::Obstacle_WindZoneRadial, 0.8f, 0.0f},
        {"warp hole", Ovani::ObjectIDs::Obstacle_WarpHole, 0.7f, 0.0f},
    };
    for (const Case& c : cases) {
        for (const float speed : {16.0f, 30.0f}) {
            SCOPED_TRACE(testing::Message() << c.what << " at " << speed);
            auto* obstacle = battle.Do([&]() -> ObstacleStandIn* {
                battle.registry->Entry(c.id, ObjectTypeID::Placement, {0, 0, 0}, {0, 0, 0}, 0, std::nullopt);
                return dynamic_cast<ObstacleStandIn*>(battle.registry->lists().back().get());
            });
            ASSERT_NE(obstacle, nullptr);
            triggers->seen.clear();
            BallBaseController* ball = Ball({0, 0, -2.5f}, speed);
            ASSERT_NE(ball, nullptr);
            // In, through (the box is 2 deep) and out again, short of the far wall.
            ASSERT_TRUE(StepUntil(battle.world(), [&] { return ball->position().z > 1.3f; }, 40)) << "through the obstacle";
            battle.Frames(1);
            EXPECT_EQ(triggers->seen.size(), 1u);
            EXPECT_FLOAT_EQ(ball->speedPower, c.leaving != 0.0f ? c.leaving : speed * c.kept);
            Clear();
            battle.Do([&] { battle.registry->Remove(obstacle); });
            battle.Frames(1);
        }
    }
}

TEST_F(BallContactsOnce, AWallHitTakesOneCutOnePierceAndShowsOnce) {
    for (const float speed : {16.0f, 20.0f, 30.0f}) {
        SCOPED_TRACE(speed);
        const size_t hitsBefore = battle.standIns->effects->Of(Ovani::EffectIDs::HitWall).size();
        BallBaseController* ball = Ball({0.3f, 0, 2.0f}, speed);
        ASSERT_NE(ball, nullptr);
        battle.Do([&] {
            battle.balls->transfixCount = 3;
            ball->InitTransfix();
        });
        // Until the far wall turns it, then on a few steps while it leaves the wall.
        ASSERT_TRUE(StepUntil(battle.world(), [&] { return ball->forward().z < 0.0f; }, 20));
        battle.Frames(3);
        EXPECT_LT(ball->position().z, Ovani::Battle::StageStandIn::kFarWallZ - 0.5f);
        EXPECT_FLOAT_EQ(ball->speedPower, speed * 0.9f);
        EXPECT_EQ(ball->TransfixCounter(), 2);
        EXPECT_EQ(battle.standIns->effects->Of(Ovani::EffectIDs::HitWall).size() - hitsBefore, 1u);
        Clear();
    }
}

// A ball running along a side wall it touches meets it once: the wall's cut, its hit and sound
// come at the enter, not at each step it stays.
TEST_F(BallContactsOnce, ABallAlongAWallItTouchesIsCutOnce) {
    const size_t hitsBefore = battle.standIns->effects->Of(Ovani::EffectIDs::HitWall).size();
    const float x = Ovani::Battle::StageStandIn::kSideWallX - 0.5f - 0.1f;  // 0.1 into the wall
    BallBaseController* ball = Ball({x, 0, -3.0f}, 16.0f);
    ASSERT_NE(ball, nullptr);
    battle.Frames(6);
    EXPECT_FLOAT_EQ(ball->speedPower, 16.0f * 0.9f);
    EXPECT_EQ(battle.standIns->effects->Of(Ovani::EffectIDs::HitWall).size() - hitsBefore, 1u);
}

}  // namespace
}  // namespace battle_test
