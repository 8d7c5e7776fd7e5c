// The expanding shock wave on a loaded battle in play at 30 frames a second: one wave per target
// released 0.15 s apart, each widening with the way it has travelled up to its limit; the
// half-way rule (an enemy that guards against the wave stops it only on the second half of its
// way to the wall behind its target; one that does not is passed through); the burst that keeps
// the wave where it was for a second; a parent with no target; and two shock waves at once, each
// releasing and ending only its own waves.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/actuator/BulletExpandingShockWaveController.h"
#include "battle/actuator/BulletStraightFlight.h"
#include "battle/actuator/SkillBulletWorld.h"
#include "battle/actuator/SkillIds.h"
#include "engine/core/Object.h"
#include "engine/scene/Transform.h"

namespace {

using Engine::Vector3;
using Ovani::BulletExpandingShockWaveChildController;
using Ovani::BulletExpandingShockWaveParentController;
using Ovani::ObjectState;

// tests/fixtures/master/bullets2
constexpr uint32_t kThree = 96930, kOne = 96931;

class ShockWaves : public battle_test::SkillBulletWorld {
protected:
    ShockWaves() : SkillBulletWorld("bullets2") {}
    void SetUp() override {
        SkillBulletWorld::SetUp();
        battle.ForcePlay();
    }
    void Wave(uint32_t effect, const Vector3& at) { Fire(Ovani::PlayerSkillIDs::ExpandingShockWave, effect, at); }
    // Three enemies in a row, then a wave of three and a wave of one fired side by side.
    std::vector<BulletExpandingShockWaveParentController*> TwoParents() {
        for (float x : {-3.0f, 0.0f, 3.0f}) Enemy({x, 0, 4}, 0, false, 1000000);
        battle.Frames(10);
        Wave(kThree, {0, 0, -6});
        Wave(kOne, {2, 0, -6});
        battle.Frames(1);
        return Live<BulletExpandingShockWaveParentController>();
    }
};

TEST(StraightFlight, AWaveLandsOnlyOnceCloserThanHalfItsWay) {
    struct Case {
        Vector3 at;
        bool landing;
    };
    // From 10 away from the landing point: half-way is 5 from it.
    const Case cases[] = {{{0, 0, -10}, false}, {{0, 0, -5.01f}, false}, {{0, 0, -5}, false}, {{0, 0, -4.9f}, true},
                          {{0, 0, 0}, true}};
    for (const Case& c : cases) EXPECT_EQ(Ovani::StraightFlight::IsLandingBullet(c.at, {0, 0, 0}, 10.0f), c.landing) << c.at.z;
}

TEST_F(ShockWaves, WavesAreReleasedApartAndWidenWithTheWayTheyTravelUpToTheirLimit) {
    for (float x : {-3.0f, 0.0f, 3.0f}) Enemy({x, 0, 4}, 0, false, 1000000);
    battle.Frames(10);
    Wave(kThree, {0, 0, -6});
    battle.Frames(1);
    const auto parents = Live<BulletExpandingShockWaveParentController>();
    ASSERT_EQ(parents.size(), 1u);
    const auto waves = parents[0]->ShockWaveList();
    ASSERT_EQ(waves.size(), 3u);
    // Released at 0, 0.15 and 0.30 s: the frame each one starts out.
    std::vector<int> released(3, -1);
    for (int f = 0; f < 15; ++f) {
        for (size_t i = 0; i < 3; ++i) {
            if (released[i] < 0 && waves[i]->IsState(ObjectState::Attack)) released[i] = f;
        }
        battle.Frames(1);
    }
    ASSERT_GE(released[0], 0);
    EXPECT_NEAR(released[1] - released[0], 4.5, 1.0);
    EXPECT_NEAR(released[2] - released[0], 9.0, 1.0);
    // Size 1 + 0.5 a unit travelled, held at 3: 2 after 2 units, 3 from 4 units on.
    auto* w = waves[0];
    for (int f = 0; f < 12 && w->IsState(ObjectState::Attack) && !w->disappearTimer; ++f) {
        const float travelled = Vector3::Distance(w->muzzlePosition, w->position());
        EXPECT_NEAR(w->transform()->localScale().x, std::min(1.0f + 0.5f * travelled, 3.0f), 1e-3f) << travelled;
        battle.Frames(1);
    }
}

TEST_F(ShockWaves, AGuardingEnemyStopsAWaveOnlyOnTheSecondHalfOfItsWay) {
    // The target, guarding against the wave, beyond half-way to the far wall; another guarding
    // one on the first half, and an open one: both passed through.
    auto* target = Enemy({0, 0, 2.5f}, 180, true, 1000000);
    auto* early = Enemy({0, 0, -3}, 180, true, 1000000);
    auto* open = Enemy({0, 0, 0}, 180, false, 1000000);
    battle.Frames(10);
    Wave(kOne, {0, 0, -6});
    battle.Frames(1);
    const auto waves = Live<BulletExpandingShockWaveChildController>();
    ASSERT_EQ(waves.size(), 1u);
    auto* w = waves[0];
    Vector3 burstAt;
    int burstFrame = -1;
    for (int f = 0; f < 40 && burstFrame < 0; ++f) {
        battle.Frames(1);
        if (w->disappearTimer) {
            burstFrame = f;
            burstAt = w->position();
        }
    }
    ASSERT_GE(burstFrame, 0);
    EXPECT_EQ(w->TargetEnemy.get(), target);
    // It burst against the target, not against the early guard.
    EXPECT_GT(burstAt.z, 1.0f);
    EXPECT_LT(burstAt.z, 2.5f);
    // The open enemy was hit on the way.
    EXPECT_LT(open->life, 1000000);
    (void)early;
    // The burst keeps it there for 1 s, then it and its parent are gone.
    battle.Frames(kFramesPerSecond - 3);
    EXPECT_FALSE(Live<BulletExpandingShockWaveChildController>().empty());
    EXPECT_NEAR(w->position().z, burstAt.z, 1e-4f);
    battle.Frames(6);
    EXPECT_TRUE(manager->Lists().empty());
    EXPECT_FALSE(manager->IsAnyOneFadeFlag());
}

TEST_F(ShockWaves, WithNoTargetOneWaveEndsAtItsRelease) {
    Wave(kThree, {0, 0, -6});
    battle.Frames(1);
    EXPECT_EQ(Live<BulletExpandingShockWaveParentController>().size(), 1u);
    battle.Frames(6);
    EXPECT_TRUE(Live<BulletExpandingShockWaveChildController>().empty());
    EXPECT_TRUE(manager->Lists().empty());
    EXPECT_FALSE(manager->IsAnyOneFadeFlag());
}

TEST_F(ShockWaves, TwoShockWavesAtOnceEachReleaseAndEndTheirOwnWaves) {
    const auto parents = TwoParents();
    ASSERT_EQ(parents.size(), 2u);
    EXPECT_EQ(parents[0]->AliveCount(), 3);
    EXPECT_EQ(parents[1]->AliveCount(), 1);
    for (auto* p : parents) {
        EXPECT_TRUE(p->IsState(ObjectState::Attack));
        for (auto* w : p->ShockWaveList()) EXPECT_EQ(w->parentObject.get(), p);
    }
    // Every wave bursts at the far wall and both parents end with their last one.
    battle.Frames(4 * kFramesPerSecond);
    EXPECT_TRUE(manager->Lists().empty()) << manager->Lists().size();
    EXPECT_FALSE(manager->IsAnyOneFadeFlag());
}

TEST_F(ShockWaves, AWaveTakenByAnotherParentOrDestroyedLeavesItsFirstParentsList) {
    const auto parents = TwoParents();
    ASSERT_EQ(parents.size(), 2u);
    const auto waves = parents[0]->ShockWaveList();
    ASSERT_EQ(waves.size(), 3u);
    // Linked to the other parent: it is that one's alone.
    parents[1]->AddChild(waves[0]);
    EXPECT_EQ(parents[0]->AliveCount(), 2);
    EXPECT_EQ(parents[1]->AliveCount(), 2);
    // Taken again from the pool: no one's.
    waves[0]->Initialize();
    EXPECT_EQ(parents[1]->AliveCount(), 1);
    // Destroyed outright: the list keeps nothing of it (a sanitizer run would see a freed read).
    Engine::DestroyImmediate(waves[1]->sceneObject());
    EXPECT_EQ(parents[0]->AliveCount(), 1);
    const auto left = parents[0]->ShockWaveList();
    EXPECT_EQ(std::vector<BulletExpandingShockWaveChildController*>(left.begin(), left.end()),
              std::vector<BulletExpandingShockWaveChildController*>{waves[2]});
}

}  // namespace
