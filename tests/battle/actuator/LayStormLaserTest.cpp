// The lay storm on a loaded battle: its shots per target go to their targets in order, released
// 0.15 s apart; each homes onto the point its target stood on and lands there; a count of 0 still
// makes one target; and two volleys at once each release and end with their own shots.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "battle/actuator/BulletLayStormLaserController.h"
#include "battle/actuator/SkillBulletRig.h"
#include "battle/actuator/SkillIds.h"

namespace {

using battle_test::AddEnemy;
using battle_test::BattleWorld;
using battle_test::kBulletFramesPerSecond;
using battle_test::LiveBullets;
using Engine::Vector3;
using Ovani::BulletLayStormLaserChildController;
using Ovani::BulletLayStormLaserParentController;

class LayStorm : public ::testing::Test {
protected:
    void SetUp() override {
        battle.Start();
        battle.Frames(3);
        battle_test::LoadSkillBullets(battle, [&] { battle.Frames(1); });
    }
    void Fire(uint32_t effect) {
        battle_test::FireSkill(battle, Ovani::PlayerSkillIDs::LayStormLaser, effect, {0, 0, 0});
    }
    BattleWorld battle;
};

TEST_F(LayStorm, TwoShotsPerTargetGoInTurnAndHomeOntoTheirTargets) {
    AddEnemy(battle, {-3, 0, 6});
    AddEnemy(battle, {3, 0, 8});
    battle.Frames(10);
    Fire(9617);
    battle.Frames(1);
    const auto volleys = LiveBullets<BulletLayStormLaserParentController>(battle);
    ASSERT_EQ(volleys.size(), 1u);
    EXPECT_EQ(volleys[0]->TargetCount(), 2);
    const auto shots = volleys[0]->LaserList();
    ASSERT_EQ(shots.size(), 4u);
    std::map<const BulletLayStormLaserChildController*, int> released;
    std::map<const BulletLayStormLaserChildController*, float> closest;
    for (int f = 0; f < 3 * kBulletFramesPerSecond && !LiveBullets<Ovani::BulletBaseController>(battle).empty(); ++f) {
        battle.Frames(1);
        for (auto* shot : shots) {
            if (!shot->IsListed() || !shot->IsState(Ovani::ObjectState::Attack)) continue;
            if (!released.count(shot)) released[shot] = f;
            const float d = (shot->position() - shot->landingPosition).magnitude();
            if (!closest.count(shot) || d < closest[shot]) closest[shot] = d;
        }
    }
    ASSERT_EQ(released.size(), 4u);
    for (size_t n = 0; n < shots.size(); ++n) {
        EXPECT_NEAR(released[shots[n]] - released[shots[0]], 0.15f * static_cast<float>(n) * kBulletFramesPerSecond, 1.01f) << n;
        // Shots 0 and 1 go to the first target's point, 2 and 3 to the second's.
        const Vector3 aim = n < 2 ? Vector3(-3, 0, 6) : Vector3(3, 0, 8);
        EXPECT_LT((shots[n]->landingPosition - aim).magnitude(), 1e-3f) << n;
        EXPECT_LT(closest[shots[n]], 1.0f) << n;
    }
    EXPECT_TRUE(LiveBullets<Ovani::BulletBaseController>(battle).empty());
}

TEST_F(LayStorm, ACountOfZeroStillTakesOneTargetAndTwoVolleysKeepTheirOwnShots) {
    AddEnemy(battle, {0, 0, 6});
    battle.Frames(10);
    Fire(9618);
    battle.Frames(1);
    auto volleys = LiveBullets<BulletLayStormLaserParentController>(battle);
    ASSERT_EQ(volleys.size(), 1u);
    EXPECT_EQ(volleys[0]->TargetCount(), 1);
    EXPECT_EQ(volleys[0]->LaserList().size(), 1u);
    battle.Frames(3 * kBulletFramesPerSecond);
    ASSERT_TRUE(LiveBullets<Ovani::BulletBaseController>(battle).empty());

    Fire(9617);
    Fire(9618);
    battle.Frames(1);
    volleys = LiveBullets<BulletLayStormLaserParentController>(battle);
    ASSERT_EQ(volleys.size(), 2u);
    EXPECT_EQ(volleys[0]->LaserList().size(), 2u);  // one target on the field: two shots
    EXPECT_EQ(volleys[1]->LaserList().size(), 1u);
    battle.Frames(4);
    for (auto* volley : volleys) EXPECT_TRUE(volley->IsState(Ovani::ObjectState::Attack));
    battle.Frames(3 * kBulletFramesPerSecond);
    EXPECT_TRUE(LiveBullets<Ovani::BulletBaseController>(battle).empty());
    EXPECT_FALSE(Ovani::BulletManager::Of(battle.world())->IsAnyOneFadeFlag());
}

// A target killed and given back to its pool before its shots go, whose body the next enemy made
// takes out again: the shots still due were for the enemy it was and fall away; they do not turn
// onto the newcomer standing somewhere else. So too when the creation names the Guid the body had
// (a room's creation may), which is no sign of the same enemy.
void ShotsForAReusedTargetFallAway(BattleWorld& battle, bool underItsOldGuid) {
    AddEnemy(battle, {-3, 0, 6});
    Ovani::Battle::EnemyBaseController* second = AddEnemy(battle, {3, 0, 8});
    ASSERT_NE(second, nullptr);
    battle.Frames(10);
    battle_test::FireSkill(battle, Ovani::PlayerSkillIDs::LayStormLaser, 9617, {0, 0, 0});
    battle.Frames(1);
    const auto volleys = LiveBullets<BulletLayStormLaserParentController>(battle);
    ASSERT_EQ(volleys.size(), 1u);
    const auto shots = volleys[0]->LaserList();
    ASSERT_EQ(shots.size(), 4u);
    const Engine::Guid guid = second->guid();
    battle.Do([&] { battle.registry->DestroySub(guid); });
    Ovani::Battle::EnemyBaseController* newcomer = nullptr;
    if (underItsOldGuid) {
        newcomer = battle.Do([&]() -> Ovani::Battle::EnemyBaseController* {
            auto* e = dynamic_cast<Ovani::Battle::EnemyBaseController*>(battle.registry->LocalEntry(
                guid, Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy, {0, 0, 12}, {0, 180, 0}, std::nullopt, false));
            if (e) e->SetUp(5000, Ovani::AttributeID::Blue, 0, 0, {});
            return e;
        });
        ASSERT_NE(newcomer, nullptr);
        EXPECT_EQ(newcomer->guid(), guid);
    } else {
        newcomer = AddEnemy(battle, {0, 0, 12});
    }
    ASSERT_EQ(newcomer, second) << "the creation takes the body just given back";
    std::map<const BulletLayStormLaserChildController*, Vector3> aimed;
    for (int f = 0; f < 3 * kBulletFramesPerSecond && !LiveBullets<Ovani::BulletBaseController>(battle).empty(); ++f) {
        battle.Frames(1);
        for (auto* shot : shots) {
            if (shot->IsListed() && shot->IsState(Ovani::ObjectState::Attack)) aimed.emplace(shot, shot->landingPosition);
        }
    }
    // The first target's two shots land on it; none goes for the newcomer.
    ASSERT_EQ(aimed.size(), 2u);
    for (const auto& [shot, at] : aimed) EXPECT_LT((at - Vector3(-3, 0, 6)).magnitude(), 1e-3f);
    EXPECT_TRUE(LiveBullets<Ovani::BulletBaseController>(battle).empty());
}

TEST_F(LayStorm, ShotsDueForATargetWhoseBodyCameBackAsAnotherEnemyFallAway) { ShotsForAReusedTargetFallAway(battle, false); }

TEST_F(LayStorm, ShotsDueForATargetWhoseBodyCameBackUnderItsOldGuidFallAway) { ShotsForAReusedTargetFallAway(battle, true); }

}  // namespace
