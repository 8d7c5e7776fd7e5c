// The single-object beams on a loaded battle: the straight laser opens to its full capsule (13.3
// long, 0.83 wide) at once on a frame longer than its opening, shines a second and closes; the
// line beam shines from its first frame and asks to end on the first frame past its second.
#include <gtest/gtest.h>

#include "battle/actuator/BulletLineBeamController.h"
#include "battle/actuator/SkillBulletRig.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace {

using battle_test::BattleWorld;
using battle_test::kBulletFramesPerSecond;
using battle_test::LiveBullets;

class Beams : public ::testing::Test {
protected:
    void SetUp() override {
        battle.Start();
        battle.Frames(3);
        battle_test::LoadSkillBullets(battle, [&] { battle.Frames(1); });
    }
    void Create(int32_t kind) {
        battle.Do([&] {
            Ovani::BulletCreateParam p;
            p.AttackPower = 500;
            Ovani::BulletManager::Of(battle.world())->Create(Ovani::ObjectID(kind), {0, 0, 0}, {}, p);
        });
    }
    // Frames until no bullet is left.
    int FramesToTheEnd() {
        int f = 0;
        while (!LiveBullets<Ovani::BulletBaseController>(battle).empty() && f < 3 * kBulletFramesPerSecond) {
            battle.Frames(1);
            ++f;
        }
        return f;
    }
    BattleWorld battle;
};

TEST_F(Beams, TheStraightLaserOpensAtOnceToItsFullCapsuleShinesASecondAndCloses) {
    Create(408);
    battle.Frames(1);
    const auto lasers = LiveBullets<Ovani::BulletLaserController>(battle);
    ASSERT_EQ(lasers.size(), 1u);
    Ovani::BulletLaserController* laser = lasers[0];
    battle.Do([&] {
        // One frame of 1/30 s is longer than the 0.02 s opening: fully open and shining.
        EXPECT_TRUE(laser->IsState(Ovani::ObjectState::Attack));
        EXPECT_NEAR(laser->BeamCollider()->height, 13.333333f, 1e-4f);
        EXPECT_NEAR(laser->BeamCollider()->radius, 0.8333333f, 1e-5f);
        EXPECT_NEAR(laser->rootParticleSystem->transform()->localScale().x, 0.16666666f, 1e-5f);
        // The record's power replaces the beam's own.
        EXPECT_EQ(laser->attackPower, 500);
    });
    const int end = FramesToTheEnd();
    EXPECT_NEAR(end, kBulletFramesPerSecond, 3);
}

TEST_F(Beams, TheLineBeamShinesFromItsFirstFrameAndEndsJustPastItsSecond) {
    Create(59);
    battle.Frames(1);
    const auto beams = LiveBullets<Ovani::BulletLineBeamController>(battle);
    ASSERT_EQ(beams.size(), 1u);
    EXPECT_TRUE(beams[0]->IsState(Ovani::ObjectState::Attack));
    int f = 0;
    while (beams[0]->IsState(Ovani::ObjectState::Attack) && f < 2 * kBulletFramesPerSecond) {
        battle.Frames(1);
        ++f;
    }
    EXPECT_NEAR(f, kBulletFramesPerSecond, 1);
    EXPECT_LE(FramesToTheEnd(), 2);
}

}  // namespace
