// A ball in flight on the stand-in stage meets a web and a slow floor: the web cuts its speed by
// 0.35 at every 0.05 s while it stays, the slow floor clamps it to the slow range and marks it
// once, and leaving the floor gives back the cruise speed.
#include <gtest/gtest.h>

#include "battle/BattleWorld.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/field/FieldIds.h"
#include "battle/standin/PresentationStandIns.h"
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

// Over a slow floor of the field, as the room's obstacle event brings it: one mark on the ball for
// the pass, the slow speed while it is on the floor and the cruise speed after it.
TEST(FieldBallObstacles, APassOverTheSlowFloorMarksTheBallOnce) {
    constexpr Ovani::EffectID kSlowedBallMark = Ovani::EffectID(71);
    BattleWorld battle;
    battle.Start();
    battle.Frames(3);
    battle.ForcePlay();
    battle.Do([&] {
        battle.registry->Entry(Ovani::ObjectIDs::Obstacle_SlowDownFloor_Circle, Ovani::ObjectTypeID::Placement, {0, 0, 0},
                               {0, 0, 0}, 0, std::nullopt);
    });
    const size_t marksBefore = battle.standIns->effects->Of(kSlowedBallMark).size();
    BallBaseController* ball = battle.EnterBall({0, 0, -2.5f}, 0.0f, 60000, 16.0f);
    ASSERT_NE(ball, nullptr);
    ASSERT_TRUE(StepUntil(battle.world(), [&] { return ball->IsSlow(); }, 20)) << "onto the floor";
    EXPECT_FLOAT_EQ(ball->speedPower, 2.0f);
    ASSERT_TRUE(StepUntil(battle.world(), [&] { return !ball->IsSlow(); }, 60)) << "off the floor";
    EXPECT_FLOAT_EQ(ball->speedPower, 8.0f);
    const auto marks = battle.standIns->effects->Of(kSlowedBallMark);
    ASSERT_EQ(marks.size() - marksBefore, 1u);
    EXPECT_EQ(marks.back()->layer, "TransparentFX");
}

}  // namespace
}  // namespace battle_test
