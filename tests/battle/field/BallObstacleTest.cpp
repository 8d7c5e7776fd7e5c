// A ball in flight on the stand-in stage meets a web and a slow floor: the web cuts its speed by
// 0.35 at every 0.05 s while it stays, the slow floor clamps it to the slow range, and leaving
// the floor gives back the cruise speed.
#include <gtest/gtest.h>

#include "battle/BattleWorld.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/field/FieldIds.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "net/ports/StagePorts.h"

namespace battle_test {
namespace {

using Ovani::BallBaseController;

// An effect an obstacle event made at a ball (a resisted obstacle, a hit, the time-penalty
// wall's) goes with the ball: it stops when the ball ends, and a later ball starts with none.
TEST(FieldBallObstacles, ObstacleHitEffectsEndWithTheirBall) {
    BattleWorld battle;
    battle.Start();
    battle.Frames(3);
    battle.ForcePlay();
    BallBaseController* ball = battle.EnterBall({0, 0, -5}, 0.0f, 3000, 16.0f);
    ASSERT_NE(ball, nullptr);
    auto* effect = battle.Do([&] {
        auto* effects = Engine::World::Current().Find<Ovani::Network::Ports::IEffectManager>();
        return effects ? effects->CreateWithParent(static_cast<Ovani::EffectID>(181), nullptr, ball->position(),
                                                   Engine::Vector3::zero(), Engine::Vector3(1, 1, 1), "TransparentFX")
                       : nullptr;
    });
    ASSERT_NE(effect, nullptr);
    battle.Do([&] {
        ball->AddObstacleHitEffect(effect);
        ball->AddObstacleHitEffect(nullptr);  // no effect made: nothing kept
    });
    EXPECT_EQ(battle.Do([&] { return ball->obstacleHitEffectItems.size(); }), 1u);
    EXPECT_FALSE(effect->isStop());
    battle.Do([&] { ball->Release(); });
    EXPECT_TRUE(effect->isStop());
    EXPECT_TRUE(battle.Do([&] { return ball->obstacleHitEffectItems.empty(); }));
}

TEST(FieldBallObstacles, WebBrakesAndSlowFloorClampsUntilLeft) {
    BattleWorld battle;
    battle.Start();
    battle.Frames(3);
    battle.ForcePlay();
    BallBaseController* ball = battle.EnterBall({0, 0, -5}, 0.0f, 3000, 16.0f);
    ASSERT_NE(ball, nullptr);
    battle.Frames(1);

    // An obstacle of the web kind, listed once however often the ball enters it.
    auto* web = battle.Do([&] {
        auto* o = Engine::SceneObject::Create("web")->AddComponent<Ovani::ObjectBaseController>();
        o->objectID = Ovani::ObjectIDs::Obstacle_SpiderWeb1;
        return o;
    });
    const float before = battle.Do([&] {
        ball->EnterObstacle(web);
        ball->EnterObstacle(web);
        return ball->speedPower;
    });
    EXPECT_EQ(battle.Do([&] { return ball->collisionObstacleList.size(); }), 1u);
    EXPECT_TRUE(battle.Do([&] { return ball->IsBrake(); }));
    battle.Frames(1);  // 1/30 s of physics: not yet a whole interval
    battle.Frames(1);  // past 0.05 s: one cut
    const float after = battle.Do([&] { return ball->speedPower; });
    EXPECT_LT(after, before * 0.36f);
    battle.Do([&] {
        ball->ExitObstacle(web);
        ball->ExitObstacle(web);  // never entered again: nothing
    });
    EXPECT_FALSE(battle.Do([&] { return ball->IsBrake(); }));

    battle.Do([&] {
        ball->speedPower = 16;
        ball->SlowDown();
    });
    EXPECT_FLOAT_EQ(battle.Do([&] { return ball->speedPower; }), 2.0f);
    EXPECT_TRUE(battle.Do([&] { return ball->IsSlow(); }));
    auto* floor = battle.Do([&] {
        auto* o = Engine::SceneObject::Create("floor")->AddComponent<Ovani::ObjectBaseController>();
        o->objectID = Ovani::ObjectIDs::Obstacle_SlowDownFloor_Circle;
        ball->EnterObstacle(o);
        ball->ExitObstacle(o);
        return o;
    });
    ASSERT_NE(floor, nullptr);
    EXPECT_FALSE(battle.Do([&] { return ball->IsSlow(); }));
    EXPECT_FLOAT_EQ(battle.Do([&] { return ball->speedPower; }), 8.0f);
}

}  // namespace
}  // namespace battle_test
