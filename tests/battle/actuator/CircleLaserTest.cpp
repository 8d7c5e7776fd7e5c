// The circle laser on a loaded battle: its muzzle tilts down to the circle and the beam grows to
// reach it; the sweep leaves its marks at even yaws on the circle, one at yaw 0 when the count is
// below one; every mark bursts at the sweep's end; and a sweep cut short makes no burst. A mark's
// effect loops while it waits for its burst and plays out once it bursts, on a visual the pool
// hands out again too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/actuator/BulletCircleLaserController.h"
#include "battle/actuator/BulletResourceBaseController.h"
#include "battle/actuator/SkillBulletRig.h"
#include "battle/actuator/SkillIds.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace {

using battle_test::BattleWorld;
using battle_test::kBulletFramesPerSecond;
using battle_test::LiveBullets;
using Engine::Vector3;
using Ovani::BulletCircleLaserChildController;
using Ovani::BulletCircleLaserParentController;

class CircleLaser : public ::testing::Test {
protected:
    void SetUp() override {
        battle.Start();
        battle.Frames(3);
        battle_test::LoadSkillBullets(battle, [&] { battle.Frames(1); });
    }
    BulletCircleLaserParentController* Fire(uint32_t effect) {
        battle_test::FireSkill(battle, Ovani::PlayerSkillIDs::CircleLaser, effect, {0, 0, 0});
        battle.Frames(1);
        const auto parents = LiveBullets<BulletCircleLaserParentController>(battle);
        return parents.empty() ? nullptr : parents.back();
    }
    BattleWorld battle;
};

TEST_F(CircleLaser, FourMarksOnACircleOfThreeBurstWhereTheyLie) {
    BulletCircleLaserParentController* laser = Fire(9614);
    ASSERT_NE(laser, nullptr);
    battle.Frames(kBulletFramesPerSecond * 3 / 2);
    const std::vector<Vector3> expected = {{0, 0, 3}, {3, 0, 0}, {0, 0, -3}, {-3, 0, 0}};
    const auto bursts = LiveBullets<BulletCircleLaserChildController>(battle);
    ASSERT_EQ(bursts.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_LT((bursts[i]->position() - expected[i]).magnitude(), 1e-2f) << i;
    }
    EXPECT_TRUE(LiveBullets<BulletCircleLaserParentController>(battle).empty());
    battle.Frames(kBulletFramesPerSecond + 3);
    EXPECT_TRUE(LiveBullets<Ovani::BulletBaseController>(battle).empty());
}

TEST_F(CircleLaser, TheMuzzleTiltsToTheCircleAndOddCountsGiveOneMark) {
    // Radius 2 under a muzzle 2 high: a 45 degree tilt and a beam of 2√2.
    struct Case {
        uint32_t effect;
        const char* what;
    };
    for (const Case& c : {Case{9615, "no mark"}, Case{9616, "a negative count"}}) {
        BulletCircleLaserParentController* laser = Fire(c.effect);
        ASSERT_NE(laser, nullptr) << c.what;
        battle.Frames(4);
        EXPECT_NEAR(laser->muzzleAngleX, 45.0f, 1e-3f) << c.what;
        EXPECT_NEAR(laser->BeamLength(), 2.828427f, 1e-3f) << c.what;
        battle.Frames(kBulletFramesPerSecond + 2);
        const auto bursts = LiveBullets<BulletCircleLaserChildController>(battle);
        ASSERT_EQ(bursts.size(), 1u) << c.what;
        EXPECT_LT((bursts[0]->position() - Vector3(0, 0, 2)).magnitude(), 1e-2f) << c.what;
        battle.Frames(kBulletFramesPerSecond + 3);
        ASSERT_TRUE(LiveBullets<Ovani::BulletBaseController>(battle).empty()) << c.what;
    }
}

TEST_F(CircleLaser, EachMarkLoopsUntilItBurstsOnVisualsThePoolHandsOutAgainToo) {
    std::vector<Engine::ParticleSystem*> firstMarks;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first laser" : "second laser");
        BulletCircleLaserParentController* laser = Fire(9614);
        ASSERT_NE(laser, nullptr);
        // The beam's reach and most of the sweep: all four marks placed, none burst yet.
        battle.Frames(kBulletFramesPerSecond);
        ASSERT_EQ(laser->landingResourceList.size(), 4u);
        ASSERT_TRUE(LiveBullets<BulletCircleLaserChildController>(battle).empty());
        std::vector<Engine::Ref<Engine::ParticleSystem>> marks;
        for (const auto& visual : laser->landingResourceList) {
            ASSERT_TRUE(visual && visual->RootParticleSystemObject());
            marks.emplace_back(visual->RootParticleSystemObject()->GetComponent<Engine::ParticleSystem>());
            ASSERT_TRUE(marks.back());
            EXPECT_TRUE(marks.back()->main.loop);
        }
        if (round == 0) {
            for (const auto& m : marks) firstMarks.push_back(m.get());
        } else {
            // The second laser's marks are the first's visuals, given back non-looping.
            EXPECT_TRUE(std::any_of(marks.begin(), marks.end(), [&](const auto& m) {
                return std::find(firstMarks.begin(), firstMarks.end(), m.get()) != firstMarks.end();
            }));
        }
        battle.Frames(kBulletFramesPerSecond / 2);
        ASSERT_EQ(LiveBullets<BulletCircleLaserChildController>(battle).size(), 4u);
        for (const auto& m : marks) {
            ASSERT_TRUE(m);
            EXPECT_FALSE(m->main.loop);
        }
        battle.Frames(kBulletFramesPerSecond + 3);
        ASSERT_TRUE(LiveBullets<Ovani::BulletBaseController>(battle).empty());
    }
}

TEST_F(CircleLaser, ALaserRemovedMidSweepMakesNoBurst) {
    BulletCircleLaserParentController* laser = Fire(9614);
    ASSERT_NE(laser, nullptr);
    battle.Frames(kBulletFramesPerSecond / 2);
    ASSERT_FALSE(laser->MarkPositions().empty());
    battle.Do([&] { Ovani::BulletManager::Of(battle.world())->RemoveAll(true); });
    battle.Frames(kBulletFramesPerSecond * 2);
    EXPECT_TRUE(LiveBullets<Ovani::BulletBaseController>(battle).empty());
    EXPECT_TRUE(laser->landingResourceList.empty());
}

}  // namespace
