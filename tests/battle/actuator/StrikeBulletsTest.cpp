// The bullets that strike where they stand, on a loaded battle: the thunder's cascade of bolts
// (one per hittable enemy, 0.05 s apart, each hidden and harmless until it strikes, a bolt from
// the pool included, each striking with its own power), the flare's burst (a second of hits, its
// collider back to nothing in the pool) and the lightning strike (its enemies struck 0.15 s
// apart; with none its one strike goes at once; two at once each with and ending its own).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "battle/actuator/BulletFlareController.h"
#include "battle/actuator/BulletLightningStrikeController.h"
#include "battle/actuator/BulletThunderController.h"
#include "battle/actuator/SkillBulletRig.h"
#include "battle/actuator/SkillIds.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"

namespace {

using battle_test::AddEnemy;
using battle_test::BattleWorld;
using battle_test::kBulletFramesPerSecond;
using battle_test::LiveBullets;
using Engine::Vector3;
using Ovani::BulletBaseController;
using Ovani::BulletManager;
using Ovani::Battle::EnemyBaseController;

constexpr uint32_t kFlare = 9612, kLightning = 9613;  // tests/fixtures/master/skillbullets

class StrikeBullets : public ::testing::Test {
protected:
    void SetUp() override {
        battle.Start();
        battle.Frames(3);
        battle_test::LoadSkillBullets(battle, [&] { battle.Frames(1); });
        manager = BulletManager::Of(battle.world());
    }
    // As the thunder's actuator makes its bolts: one per point, each 0.05 s after the one before.
    void Bolts(const std::vector<Vector3>& at, float firstDelay = 0.0f) {
        battle.Do([&] {
            Ovani::BulletCreateParam record;
            record.SkillTableID = 1;
            float delay = firstDelay;
            for (const Vector3& p : at) {
                record.DelayTime = delay;
                manager->Create(Ovani::ObjectID(52), p, Vector3(), record);
                delay += 0.05f;
            }
        });
    }
    // The frame (from now) at which each bullet of kind T first entered Attack, until none is left.
    template <class T>
    std::map<const T*, int> AttackFrames(float seconds) {
        std::map<const T*, int> first;
        for (int f = 0; f <= static_cast<int>(seconds * kBulletFramesPerSecond); ++f) {
            for (T* b : LiveBullets<T>(battle)) {
                if (b->IsState(Ovani::ObjectState::Attack) && !first.count(b)) first[b] = f;
            }
            if (f > 0 && LiveBullets<BulletBaseController>(battle).empty()) break;
            battle.Frames(1);
        }
        return first;
    }

    BattleWorld battle;
    BulletManager* manager = nullptr;
};

TEST_F(StrikeBullets, FiveBoltsStrikeInACascadeEachForTenAndAReusedOneStaysHiddenUntilItStrikes) {
    const std::vector<Vector3> at = {{-4, 0, 4}, {-2, 0, 8}, {0, 0, 4}, {2, 0, 8}, {4, 0, 4}};
    std::vector<EnemyBaseController*> enemies;
    for (const Vector3& p : at) enemies.push_back(AddEnemy(battle, p));
    battle.Frames(10);
    Bolts(at);
    battle.Frames(1);
    const auto bolts = LiveBullets<Ovani::BulletThunderController>(battle);
    ASSERT_EQ(bolts.size(), 5u);
    std::map<const Ovani::BulletThunderController*, int> struck = AttackFrames<Ovani::BulletThunderController>(3.0f);
    ASSERT_EQ(struck.size(), 5u);
    for (size_t i = 0; i < bolts.size(); ++i) {
        // Strike i at 0.05 × i s (the first on its first frame), to the frame.
        EXPECT_NEAR(struck[bolts[i]], 0.05f * static_cast<float>(i) * kBulletFramesPerSecond, 1.01f) << i;
    }
    battle.Do([&] {
        for (size_t i = 0; i < enemies.size(); ++i) {
            EXPECT_LT(enemies[i]->life, enemies[i]->maxlife) << "bolt " << i << " did no damage";
        }
    });

    // A bolt handed out again by the pool waits hidden, its collider off, until its delay ends.
    Bolts({at[0]}, 1.0f);
    battle.Frames(2);
    const auto reused = LiveBullets<Ovani::BulletThunderController>(battle);
    ASSERT_EQ(reused.size(), 1u);
    EXPECT_TRUE(reused[0] == bolts[0] || reused[0] == bolts[1] || reused[0] == bolts[2] || reused[0] == bolts[3] ||
                reused[0] == bolts[4])
        << "the pool made a new bolt";
    battle.Do([&] {
        EXPECT_TRUE(reused[0]->IsState(Ovani::ObjectState::Appear));
        EXPECT_FALSE(reused[0]->BoltCollider()->enabled());
        EXPECT_FALSE(reused[0]->rootParticleSystem->activeSelf());
    });
    battle.Frames(kBulletFramesPerSecond + 4);
    battle.Do([&] {
        EXPECT_TRUE(reused[0]->IsState(Ovani::ObjectState::Attack));
        EXPECT_EQ(reused[0]->attackPower, Ovani::BulletThunderController::kBoltPower);
    });
}

TEST_F(StrikeBullets, AFlareBurnsForASecondAndGoesBackToThePoolWithNoReach) {
    EnemyBaseController* near = AddEnemy(battle, {1.5f, 0, 4});
    EnemyBaseController* far = AddEnemy(battle, {-5, 0, 10});
    battle.Frames(10);
    battle_test::FireSkill(battle, Ovani::PlayerSkillIDs::Flare, kFlare, {0, 0, 4});
    battle.Frames(2);
    const auto flares = LiveBullets<Ovani::BulletFlareController>(battle);
    ASSERT_EQ(flares.size(), 1u);
    battle.Do([&] {
        EXPECT_TRUE(flares[0]->IsState(Ovani::ObjectState::Attack));
        EXPECT_FLOAT_EQ(flares[0]->FlareCollider()->radius, 1.0f);
        EXPECT_FLOAT_EQ(flares[0]->transform()->localScale().x, 2.0f);
    });
    battle.Frames(kBulletFramesPerSecond - 6);
    EXPECT_EQ(LiveBullets<Ovani::BulletFlareController>(battle).size(), 1u);
    battle.Frames(10);
    EXPECT_TRUE(LiveBullets<BulletBaseController>(battle).empty());
    EXPECT_FALSE(manager->IsAnyOneFadeFlag());
    battle.Do([&] {
        EXPECT_FLOAT_EQ(flares[0]->FlareCollider()->radius, 0.0f);
        EXPECT_LT(near->life, near->maxlife);
        EXPECT_EQ(far->life, far->maxlife);
    });
}

TEST_F(StrikeBullets, TheLightningStrikesItsEnemiesApartAndWithNoneItsOneStrikeGoesAtOnce) {
    // No enemy: one strike, gone at its release, and the cloud after it.
    battle_test::FireSkill(battle, Ovani::PlayerSkillIDs::LightningStrike, kLightning, {0, 0, 0});
    battle.Frames(2);
    ASSERT_EQ(LiveBullets<Ovani::BulletLightningStrikeChildController>(battle).size(), 1u);
    battle.Frames(6);
    EXPECT_TRUE(LiveBullets<Ovani::BulletLightningStrikeChildController>(battle).empty());
    battle.Frames(4);
    EXPECT_TRUE(LiveBullets<BulletBaseController>(battle).empty());

    // Four wanted, two enemies: two strikes 0.15 s apart, each on its own enemy.
    EnemyBaseController* a = AddEnemy(battle, {-3, 0, 6});
    EnemyBaseController* b = AddEnemy(battle, {3, 0, 6});
    battle.Frames(10);
    battle_test::FireSkill(battle, Ovani::PlayerSkillIDs::LightningStrike, kLightning, {0, 0, 0});
    battle.Frames(1);
    const auto clouds = LiveBullets<Ovani::BulletLightningStrikeParentController>(battle);
    ASSERT_EQ(clouds.size(), 1u);
    EXPECT_EQ(clouds[0]->TargetCount(), 2);
    auto frames = AttackFrames<Ovani::BulletLightningStrikeChildController>(3.0f);
    ASSERT_EQ(frames.size(), 2u);
    std::vector<int> at;
    for (const auto& [strike, frame] : frames) at.push_back(frame);
    EXPECT_NEAR(std::abs(at[1] - at[0]), 0.15f * kBulletFramesPerSecond, 1.01f);
    EXPECT_TRUE(LiveBullets<BulletBaseController>(battle).empty());
    EXPECT_FALSE(manager->IsAnyOneFadeFlag());
    battle.Do([&] {
        EXPECT_LT(a->life, a->maxlife);
        EXPECT_LT(b->life, b->maxlife);
    });
}

// Two lightnings at once over the same two enemies: each counts, strikes with and ends only its
// own strikes, so both clouds match their counts, both strike twice and both leave.
TEST_F(StrikeBullets, TwoLightningsAtOnceEachStrikeWithAndEndOnlyTheirOwnStrikes) {
    AddEnemy(battle, {-3, 0, 6}, 100000);
    AddEnemy(battle, {3, 0, 6}, 100000);
    battle.Frames(10);
    battle_test::FireSkill(battle, Ovani::PlayerSkillIDs::LightningStrike, kLightning, {0, 0, 0});
    battle_test::FireSkill(battle, Ovani::PlayerSkillIDs::LightningStrike, kLightning, {0, 0, 0});
    battle.Frames(2);
    const auto clouds = LiveBullets<Ovani::BulletLightningStrikeParentController>(battle);
    ASSERT_EQ(clouds.size(), 2u);
    std::map<const Ovani::ObjectBaseController*, int> strikesOf;
    for (auto* strike : LiveBullets<Ovani::BulletLightningStrikeChildController>(battle)) ++strikesOf[strike->parentObject.get()];
    for (auto* cloud : clouds) {
        EXPECT_EQ(cloud->TargetCount(), 2);
        EXPECT_EQ(cloud->AliveCount(), 2);
        EXPECT_EQ(strikesOf[static_cast<const Ovani::ObjectBaseController*>(cloud)], 2);
    }
    EXPECT_EQ(AttackFrames<Ovani::BulletLightningStrikeChildController>(3.0f).size(), 4u);
    EXPECT_TRUE(LiveBullets<BulletBaseController>(battle).empty());
    EXPECT_FALSE(manager->IsAnyOneFadeFlag());
}

}  // namespace
