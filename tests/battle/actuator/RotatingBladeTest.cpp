// The rotating blade on a loaded battle, fired through the bullet manager as its actuator fires
// it, on the fixed frame clock of 30 frames a second: blades spread evenly around the hub and
// grown to their length, cut short each frame by the wall in their way, turning 10 degrees a
// frame; no blade below a count of one; and two blade skills at once, each hub attacking with
// and ending only its own blades.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/actuator/SkillBulletWorld.h"
#include "battle/actuator/BulletRotatingBladeController.h"
#include "battle/actuator/SkillIds.h"
#include "battle/standin/StageStandIn.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "net/ports/EnemyPorts.h"
#include "engine/scene/Transform.h"

namespace {

using Engine::Vector3;
using Ovani::BulletRotatingBladeChildController;
using Ovani::BulletRotatingBladeParentController;
using Ovani::ObjectState;
using Ovani::Battle::StageStandIn;

// tests/fixtures/master/bullets2
constexpr uint32_t kThree = 96901, kFour = 96902, kNone = 96903;

class RotatingBlades : public battle_test::SkillBulletWorld {
protected:
    RotatingBlades() : SkillBulletWorld("bullets2") {}
    void Fire(uint32_t effect, const Vector3& at) {
        SkillBulletWorld::Fire(Ovani::PlayerSkillIDs::RotatingBlade, effect, at);
    }
};

TEST_F(RotatingBlades, SpreadEvenlyGrowToTheirLengthTurnEachFrameAndShrinkAwayOnTime) {
    // Far enough from every wall that nothing cuts a blade of 5.
    Fire(kThree, {0, 0, -3});
    battle.Frames(2);
    const auto hubs = Live<BulletRotatingBladeParentController>();
    ASSERT_EQ(hubs.size(), 1u);
    auto blades = hubs[0]->BladeList();
    ASSERT_EQ(blades.size(), 3u);
    std::vector<float> yaws;
    for (auto* b : blades) yaws.push_back(Yaw(b));
    EXPECT_EQ(yaws, (std::vector<float>{0, 120, 240}));
    EXPECT_TRUE(hubs[0]->IsState(ObjectState::Attack));
    // Growing over 0.3 s: part of the way out, then full length and thickness, spinning.
    EXPECT_GT(blades[0]->bladeLength(), 0.0f);
    EXPECT_LT(blades[0]->bladeLength(), 5.0f);
    battle.Frames(10);
    for (auto* b : blades) {
        EXPECT_TRUE(b->IsState(ObjectState::Attack));
        EXPECT_NEAR(b->bladeLength(), 5.0f, 1e-4f);
        const auto* box = b->BladeCollider();
        ASSERT_NE(box, nullptr);
        EXPECT_NEAR(box->size.z, 5.0f, 1e-4f);
        EXPECT_NEAR(box->center.z, 2.5f, 1e-4f);
        EXPECT_FLOAT_EQ(box->size.x, 2.0f);  // the template's width
    }
    const float before = Yaw(blades[0]);
    battle.Frames(3);
    EXPECT_NEAR(std::fmod(Yaw(blades[0]) - before + 360.0f, 360.0f), 30.0f, 0.2f);
    EXPECT_TRUE(manager->IsAnyOneFadeFlag());

    // The skill's 2 s from the hub's attack, then 0.1 s of shrinking: all gone, no fade left.
    battle.Frames(2 * kFramesPerSecond - 20);
    EXPECT_EQ(Live<BulletRotatingBladeChildController>().size(), 3u);
    battle.Frames(16);
    EXPECT_TRUE(manager->Lists().empty()) << manager->Lists().size();
    EXPECT_FALSE(manager->IsAnyOneFadeFlag());
}

TEST_F(RotatingBlades, AWallInTheWayCutsABladeOnlyWhileItPointsAtIt) {
    // The right wall's inner face is 3 from the hub; the other walls are further than a blade.
    const float x = StageStandIn::kSideWallX - 0.5f - 3.0f;
    Fire(kFour, {x, 0, -2});
    battle.Frames(1);
    const auto hubs = Live<BulletRotatingBladeParentController>();
    ASSERT_EQ(hubs.size(), 1u);
    const auto blades = hubs[0]->BladeList();
    ASSERT_EQ(blades.size(), 4u);
    // The blade that points at the wall (yaw 90) as it finishes growing.
    BulletRotatingBladeChildController* right = nullptr;
    for (auto* b : blades) {
        if (Yaw(b) == 90.0f) right = b;
    }
    ASSERT_NE(right, nullptr);
    for (int f = 0; f < 20 && !right->IsState(ObjectState::Attack); ++f) battle.Frames(1);
    ASSERT_TRUE(right->IsState(ObjectState::Attack));
    // Measured pointing at the wall: no further than its way to it.
    EXPECT_NEAR(right->bladeLength(), 3.0f, 2e-2f);
    // Turned past the wall (70 degrees further on), it is full length again.
    battle.Frames(8);
    EXPECT_NEAR(right->bladeLength(), 5.0f, 1e-4f);
}

TEST_F(RotatingBlades, ACountBelowOneBladeMakesNoBladeAndTheHubStillEndsOnTime) {
    Fire(kNone, {0, 0, -3});
    battle.Frames(2);
    const auto hubs = Live<BulletRotatingBladeParentController>();
    ASSERT_EQ(hubs.size(), 1u);
    EXPECT_EQ(hubs[0]->BladeCount(), 0);
    EXPECT_TRUE(hubs[0]->IsState(ObjectState::Attack));
    EXPECT_TRUE(Live<BulletRotatingBladeChildController>().empty());
    battle.Frames(kFramesPerSecond + 2);
    EXPECT_TRUE(manager->Lists().empty());
    EXPECT_FALSE(manager->IsAnyOneFadeFlag());
}

TEST_F(RotatingBlades, TwoBladeSkillsAtOnceEachAttackWithAndEndOnlyTheirOwnBlades) {
    Fire(kThree, {0, 0, -3});  // 2 s
    Fire(kFour, {0, 0, -3});   // 1 s
    battle.Frames(2);
    auto hubs = Live<BulletRotatingBladeParentController>();
    ASSERT_EQ(hubs.size(), 2u);
    for (auto* hub : hubs) {
        EXPECT_TRUE(hub->IsState(ObjectState::Attack));
        EXPECT_EQ(hub->AliveCount(), hub->BladeCount());
        for (auto* blade : hub->BladeList()) EXPECT_EQ(blade->parentObject.get(), hub);
    }
    EXPECT_EQ(Live<BulletRotatingBladeChildController>().size(), 7u);
    // The shorter skill ends its four; the other's three spin on.
    battle.Frames(kFramesPerSecond + 4);
    hubs = Live<BulletRotatingBladeParentController>();
    ASSERT_EQ(hubs.size(), 1u);
    EXPECT_EQ(hubs[0]->BladeCount(), 3);
    EXPECT_EQ(Live<BulletRotatingBladeChildController>().size(), 3u);
    for (auto* blade : Live<BulletRotatingBladeChildController>()) EXPECT_TRUE(blade->IsState(ObjectState::Attack));
    battle.Frames(kFramesPerSecond + 4);
    EXPECT_TRUE(manager->Lists().empty());
    EXPECT_FALSE(manager->IsAnyOneFadeFlag());
}

}  // namespace

namespace {

class RotatingBladesInPlay : public battle_test::SkillBulletWorld {
protected:
    RotatingBladesInPlay() : SkillBulletWorld("bullets2") {}
};

TEST_F(RotatingBladesInPlay, AnEnemyInTheSweepIsHitAgainAsTheBladesComeRound) {
    battle.ForcePlay();
    ASSERT_NE(battle.EnterBall({-4, 0, -6}, 0, 1000000, 0.0f), nullptr);
    auto* enemy = Enemy({0, 0, 0}, 0, false, 1000000);
    ASSERT_NE(enemy, nullptr);
    battle.Frames(10);
    Fire(Ovani::PlayerSkillIDs::RotatingBlade, kThree, {0, 0, -3});
    battle.Frames(2 * kFramesPerSecond);
    EXPECT_LT(enemy->life, 1000000);

    // The sweep asks each enemy it meets for its port without a cast: every field object here
    // (the ball, the enemy, the hub and its blades) answers as a cast to the port would.
    int enemies = 0, others = 0;
    Engine::World::Scope scope(battle.world());
    for (auto* o : Engine::SceneObject::FindObjectsOfType<Ovani::ObjectBaseController>()) {
        EXPECT_EQ(o->AsEnemyPort(), dynamic_cast<Ovani::Network::Ports::IEnemy*>(o)) << o->sceneObject()->name();
        ++(o->AsEnemyPort() ? enemies : others);
    }
    EXPECT_GE(enemies, 1);
    EXPECT_GE(others, 2);
}

}  // namespace
