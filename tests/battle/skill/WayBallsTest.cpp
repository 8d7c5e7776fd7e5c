// The special balls that leave bullets on their way, each in a solo battle of the shipping set-up:
// the PoisonFloor ball lays a floor every spacing of its way and none behind the laser-wall line;
// the WallHitSpreadBullet ball fans its shots off a wall at the move's angles, again after the
// interval, and at most once per recast time; the ExpandingBall grows with its way up to its full
// size; the SwingPower ball sends one shock wave per swing; the PoisonRupture ball fires on its
// interval only in front of the line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/BattleWorld.h"
#include "battle/skill/WayBallWorld.h"
#include "battle/actuator/BulletBaseController.h"
#include "battle/actuator/BulletManager.h"
#include "battle/actuator/BulletPoisonFloorController.h"
#include "battle/actuator/BulletSwingPowerController.h"
#include "battle/actuator/BulletWallHitSpreadBulletController.h"
#include "battle/field/FieldIds.h"
#include "battle/skill/BallExpandingBallController.h"
#include "battle/skill/BallKinds.h"
#include "battle/skill/BallPoisonFloorController.h"
#include "battle/skill/BallPoisonRuptureController.h"
#include "battle/skill/BallSwingPowerController.h"
#include "battle/skill/BallWallHitSpreadBulletController.h"
#include "battle/standin/BattleSoundRecorder.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"

namespace {

using Engine::Vector3;
using Ovani::BallSkillIDs;
using Ovani::ObjectID;
namespace Kinds = Ovani::BallObjectIDs;

// A solo battle in play whose first card's special move makes `skill` with these numbers.
struct WayBattle {
    battle_test::BattleWorld battle;

    WayBattle(BallSkillIDs skill, std::array<int32_t, 7> params, int32_t sizeX) {
        battle.Start();
        battle_test::LoadWayBalls(battle, {{skill, params, sizeX}});
    }

    // A ball of `kind`, standing still at `at`.
    template <class Ball>
    Ball* Make(ObjectID kind, const Vector3& at) {
        return battle_test::MakeWayBall<Ball>(battle, kind, 0, at);
    }

    // The bullets of `kind` now listed.
    std::vector<Ovani::BulletBaseController*> Bullets(ObjectID kind) {
        return battle_test::LiveBullets<Ovani::BulletBaseController>(battle, kind);
    }
};

TEST(WayBalls, PoisonFloorLaysAFloorEverySpacingAndNoneBehindTheLine) {
    WayBattle w(BallSkillIDs::PoisonFloor, {2000, 500}, 2000);
    auto* ball = w.Make<Ovani::BallPoisonFloorController>(Kinds::Ball_PoisonFloor, {0, 0, -4});
    ASSERT_NE(ball, nullptr);
    EXPECT_FLOAT_EQ(w.battle.Do([&] { return ball->FloorSpacing(); }), 1.0f);
    // Along the middle of the field from z = -4 to 3.75 in quarter steps.
    w.battle.Do([&] {
        ball->lastFloorPosition = Vector3(0, 0, -4);
        for (int i = 0; i <= 31; ++i) {
            ball->set_position(Vector3(0, 0, -4.0f + 0.25f * static_cast<float>(i)));
            ball->StepFloor();
        }
    });
    w.battle.Frames(3);
    std::vector<float> zs;
    for (auto* floor : w.Bullets(Ovani::BulletPoisonFloorController::kObjectID)) zs.push_back(floor->position().z);
    std::sort(zs.begin(), zs.end());
    // The step at -3 lies behind the line at -2; the line itself is in front of it.
    EXPECT_EQ(zs, (std::vector<float>{-2, -1, 0, 1, 2, 3}));
}

TEST(WayBalls, WallHitSpreadFansAtTheMoveAnglesOffEachWall) {
    struct Row {
        bool side;
        float x;
        std::vector<float> yaws;
    };
    for (const Row& r : std::vector<Row>{{true, -3.0f, {15, 30, 45}}, {true, 3.0f, {-15, -30, -45}}, {false, 0.0f, {105, 120, 135}},
                                         {false, 2.0f, {105, 120, 135}}}) {
        for (int32_t j = 1; j <= 3; ++j) {
            EXPECT_FLOAT_EQ(Ovani::BallWallHitSpreadBulletController::ShotYaw(j, 15, r.side, r.x), r.yaws[static_cast<size_t>(j - 1)])
                << r.side << " at " << r.x << " #" << j;
        }
    }
}

TEST(WayBalls, WallHitSpreadFiresTwoVolleysFromTheHitAndOneFanPerRecast) {
    WayBattle w(BallSkillIDs::WallHitSpreadBullet, {2, 3, 15, 1, 200}, 1000);
    auto* ball = w.Make<Ovani::BallWallHitSpreadBulletController>(Kinds::Ball_WallHitSpreadBullet, {-3, 0, 1});
    ASSERT_NE(ball, nullptr);
    w.battle.Do([&] { ball->Fan(true); });
    w.battle.Frames(2);
    const ObjectID shot = Ovani::BulletWallHitSpreadBulletController::kObjectID;
    auto first = w.Bullets(shot);
    ASSERT_EQ(first.size(), 3u);
    std::vector<float> yaws;
    for (auto* b : first) {
        yaws.push_back(std::round(b->transform()->eulerAngles().y));
        EXPECT_NEAR(b->position().x, -3.0f, 0.01f);
    }
    std::sort(yaws.begin(), yaws.end());
    EXPECT_EQ(yaws, (std::vector<float>{15, 30, 45}));
    // The second volley 0.2 s later, from the point of the hit though the ball has moved on.
    w.battle.Do([&] { ball->set_position(Vector3(0, 0, 4)); });
    w.battle.Frames(3);
    EXPECT_EQ(w.Bullets(shot).size(), 3u);
    w.battle.Frames(5);
    auto both = w.Bullets(shot);
    ASSERT_EQ(both.size(), 6u);
    for (auto* b : both) EXPECT_LT(b->position().z, 1.2f);
    // A second wall a third of a second after the first is inside the recast time: no fan.
    w.battle.Do([&] { ball->Fan(false); });
    w.battle.Frames(2);
    EXPECT_EQ(w.Bullets(shot).size(), 6u);
    // Past it, a bumper wall fans again.
    w.battle.Frames(6);
    w.battle.Do([&] { ball->Fan(false); });
    w.battle.Frames(2);
    EXPECT_EQ(w.Bullets(shot).size(), 9u);
}

TEST(WayBalls, ExpandingBallGrowsWithItsWayUpToItsFullSize) {
    WayBattle w(BallSkillIDs::ExpandingBall, {500, 100, 3000}, 1000);
    auto* ball = w.Make<Ovani::BallExpandingBallController>(Kinds::Ball_ExpandingBall, {0, 0, -4});
    ASSERT_NE(ball, nullptr);
    struct Step {
        float z, size;
    };
    w.battle.Do([&] {
        const auto sound = Ovani::Battle::BattleSoundRecorder::ProvideTo(w.battle.world());
        ball->LastBallPosition = Vector3(0, 0, -4);
        ball->MovedDistance = 0.0f;
        for (const Step& s : std::vector<Step>{{1, 1.5f}, {6, 2.0f}, {16, 3.0f}, {30, 3.0f}}) {
            ball->set_position(Vector3(0, 0, s.z));
            ball->StepGrowth();
            EXPECT_FLOAT_EQ(ball->ballSize, s.size) << s.z;
            EXPECT_FLOAT_EQ(ball->BallCollider()->radius, s.size * 0.5f) << s.z;
            // The growing loop's control follows the share of the full size: 0.5, 2/3, 1, 1.
            EXPECT_FLOAT_EQ(sound->Control("sp_ball_size").value_or(-1.0f), s.size / 3.0f) << s.z;
        }
        EXPECT_FLOAT_EQ(ball->SizeRate(), 1.0f);
        // Kept: while slow the judgement leaves the speed alone and the rate compounds at each call.
        ball->SetObjectBaseFlags(Ovani::Flag(Ovani::ObjectBaseFlags::Slow));
        ball->speedPower = 10.0f;
        ball->CalcSpeedPower();
        ball->CalcSpeedPower();
        EXPECT_FLOAT_EQ(ball->speedPower, 2.5f);
    });
}

TEST(WayBalls, SwingPowerSendsOneWavePerSwing) {
    WayBattle w(BallSkillIDs::SwingPower, {500, 1000, 2000}, 1000);
    auto* ball = w.Make<Ovani::BallSwingPowerController>(Kinds::Ball_SwingPower, {0, 0, 2});
    ASSERT_NE(ball, nullptr);
    constexpr float kDt = 1.0f / 30.0f;
    // A swing held for a second fires once, though the interval of 0.5 s passed within it.
    w.battle.Do([&] {
        for (int i = 0; i < 30; ++i) ball->StepSwing(true, kDt);
    });
    w.battle.Frames(2);
    EXPECT_EQ(w.Bullets(Ovani::BulletSwingPowerController::kObjectID).size(), 1u);
    // The swing ends, and the next one fires.
    w.battle.Do([&] {
        ball->StepSwing(false, kDt);
        EXPECT_TRUE(ball->isReady);
        ball->StepSwing(true, kDt);
        // A swing again before the interval has passed does nothing.
        for (int i = 0; i < 5; ++i) ball->StepSwing(false, kDt);
        ball->StepSwing(true, kDt);
        EXPECT_FALSE(ball->isReady);
    });
    w.battle.Frames(2);
    EXPECT_EQ(w.Bullets(Ovani::BulletSwingPowerController::kObjectID).size(), 2u);
}

TEST(WayBalls, PoisonRuptureFiresOnItsIntervalOnlyInFrontOfTheLine) {
    WayBattle w(BallSkillIDs::PoisonRupture, {1500, 500, 1500, 500, 0, 600}, 1000);
    auto* ball = w.Make<Ovani::BallPoisonRuptureController>(Kinds::Ball_PoisonRupture, {0, 0, -3});
    ASSERT_NE(ball, nullptr);
    w.battle.Do([&] {
        ball->elapsedTime = 0.0f;
        ball->laserWallBorder = -2.0f;
        ball->attackPower = 1234;
        for (int i = 0; i < 30; ++i) ball->StepRupture(1.0f / 30.0f);
        // Behind the line the time grows on.
        EXPECT_NEAR(ball->elapsedTime, 1.0f, 1e-4f);
        ball->set_position(Vector3(0, 0, 0));
        ball->StepRupture(1.0f / 30.0f);
        EXPECT_EQ(ball->elapsedTime, 0.0f);
        EXPECT_EQ(ball->BulletParameter.AttackPower, 617);
    });
}

}  // namespace
