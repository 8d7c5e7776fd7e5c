// The bomb and the penetrate-spread shot on a loaded battle in play at 30 frames a second: a bomb
// of scale 3 swelling from 1 to 3 in half a second of game time and standing still while paused;
// a spread shot that leaves a wall at a whole number of degrees, and that passes through an
// ordinary enemy but bounces off one immune to piercing.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/actuator/BulletBombController.h"
#include "battle/actuator/BulletPenetrateSpreadBulletController.h"
#include "battle/actuator/SkillBulletWorld.h"
#include "battle/actuator/SkillIds.h"
#include "battle/standin/StageStandIn.h"
#include "engine/scene/Transform.h"

namespace {

using Engine::Vector3;
using Ovani::BulletBombController;
using Ovani::BulletPenetrateSpreadBulletController;
using Ovani::ObjectState;

// tests/fixtures/master/bullets2
constexpr uint32_t kSpread = 96970;

class BombsAndSpreads : public battle_test::SkillBulletWorld {
protected:
    BombsAndSpreads() : SkillBulletWorld("bullets2") {}
    void SetUp() override {
        SkillBulletWorld::SetUp();
        battle.ForcePlay();
        // A ball in flight, out of the way, keeps the battle in play.
        ASSERT_NE(battle.EnterBall({-4, 0, -6}, 0, 1000000, 0.0f), nullptr);
    }
};

TEST_F(BombsAndSpreads, ABombSwellsToItsScaleInHalfASecondAndNotWhilePaused) {
    battle.Do([&] {
        Ovani::BulletCreateParam p;
        p.Scale = 3.0f;
        manager->CreateBullet(Ovani::PlayerSkillID(Ovani::PlayerSkillIDs::BulletBomb), 0, {0, 0, 0}, {}, &p);
    });
    battle.Frames(1);
    const auto bombs = Live<BulletBombController>();
    ASSERT_EQ(bombs.size(), 1u);
    BulletBombController* bomb = bombs[0];
    EXPECT_TRUE(bomb->IsState(ObjectState::Move));
    EXPECT_FLOAT_EQ(bomb->maxScale.x, 3.0f);
    const float early = bomb->transform()->localScale().x;
    EXPECT_GE(early, 1.0f);
    EXPECT_LT(early, 3.0f);
    battle.Do([&] { bomb->isPaused = true; });
    battle.Frames(5);
    EXPECT_FLOAT_EQ(bomb->transform()->localScale().x, early);
    battle.Do([&] { bomb->isPaused = false; });
    float last = early;
    for (int f = 0; f < 20; ++f) {
        battle.Frames(1);
        if (Live<BulletBombController>().empty()) break;
        EXPECT_GE(bomb->transform()->localScale().x, last);
        last = bomb->transform()->localScale().x;
    }
    EXPECT_NEAR(last, 3.0f, 0.15f);  // its last frame reaches 3
    EXPECT_TRUE(Live<BulletBombController>().empty());
}

TEST_F(BombsAndSpreads, ASpreadShotLeavesAWallAtAWholeNumberOfDegrees) {
    Fire(Ovani::PlayerSkillIDs::PenetrateSpreadBullet, kSpread, {0, 0, -2}, 67.5f);
    battle.Frames(1);
    const auto shots = Live<BulletPenetrateSpreadBulletController>();
    ASSERT_EQ(shots.size(), 1u);
    auto* shot = shots[0];
    const float start = shot->transform()->eulerAngles().y;
    bool bounced = false;
    for (int f = 0; f < 50 && !bounced; ++f) {
        battle.Frames(1);
        const float yaw = shot->transform()->eulerAngles().y;
        if (std::abs(yaw - start) > 1.0f) {
            bounced = true;
            EXPECT_NEAR(yaw, std::round(yaw), 1e-3f) << yaw;
            EXPECT_LT(shot->position().x, Ovani::Battle::StageStandIn::kSideWallX);
        }
    }
    EXPECT_TRUE(bounced);
    battle.Frames(2 * kFramesPerSecond);
    EXPECT_TRUE(Live<BulletPenetrateSpreadBulletController>().empty());
}

// An ordinary enemy is damaged and passed through; one immune to piercing sends the shot back.
TEST_F(BombsAndSpreads, ASpreadShotPassesAnOrdinaryEnemyAndBouncesOffOneImmuneToPiercing) {
    auto* ordinary = Enemy({0, 0, 0});
    auto* immune = Enemy({0, 0, 3});
    ASSERT_NE(ordinary, nullptr);
    ASSERT_NE(immune, nullptr);
    battle.Do([&] { immune->isImmuneTransfix = true; });
    const int32_t ordinaryLife = ordinary->life, immuneLife = immune->life;
    Fire(Ovani::PlayerSkillIDs::PenetrateSpreadBullet, kSpread, {0, 0, -2}, 0.0f);
    battle.Frames(1);
    const auto shots = Live<BulletPenetrateSpreadBulletController>();
    ASSERT_EQ(shots.size(), 1u);
    auto* shot = shots[0];
    float farthest = shot->position().z;
    bool bounced = false;
    for (int f = 0; f < 2 * kFramesPerSecond && !bounced; ++f) {
        battle.Frames(1);
        if (Live<BulletPenetrateSpreadBulletController>().empty()) break;
        farthest = std::max(farthest, shot->position().z);
        bounced = std::cos(shot->transform()->eulerAngles().y * 3.14159265f / 180.0f) < 0.0f;
    }
    ASSERT_TRUE(bounced) << "the shot never turned back; it reached z = " << farthest;
    EXPECT_GT(farthest, 0.5f) << "it went through the ordinary enemy";
    EXPECT_LT(farthest, 3.0f) << "it turned at the immune enemy, not beyond it";
    EXPECT_LT(ordinary->life, ordinaryLife);
    EXPECT_LE(immune->life, immuneLife);
}

}  // namespace
