// The meteor shower of the meteor ball, on a loaded battle: it rises, opens its target area and
// takes taps as its meteors' points (a point outside the area is dropped and uses no meteor,
// taps beyond its meteors never pick one), shows the solo player the assist after ten seconds
// without a tap, lets its meteors fall a quarter second apart once all have points, and leaves a
// second after they are gone, every flag cleared. Meteors on their way vanish with the last
// enemy of a wave, but land in the final wave.
#include <gtest/gtest.h>

#include <vector>

#include "battle/actuator/BulletMeteoChildController.h"
#include "battle/actuator/BulletMeteoParentController.h"
#include "battle/actuator/SkillBulletRig.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/actuator/SkillIds.h"
#include "battle/standin/MeteorScreenRecorder.h"

namespace {

using battle_test::BattleWorld;
using battle_test::kBulletFramesPerSecond;
using battle_test::LiveBullets;
using Engine::Vector3;
using Ovani::BulletManager;
using Ovani::BulletMeteoChildController;
using Ovani::BulletMeteoParentController;

TEST(MeteoParent, TapsInTheAreaAimItsMeteorsWhichFallInTurnAndItLeavesAfterThem) {
    BattleWorld battle;
    battle.Start();
    battle.Frames(3);
    battle_test::LoadSkillBullets(battle, [&] { battle.Frames(1); });
    battle.Do([] { OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/meteor"); });
    BulletManager* manager = BulletManager::Of(battle.world());
    // An enemy stands, so the wave is not over (in the last wave the shower leaves with the last
    // enemy).
    battle_test::AddEnemy(battle, {-5, 0, 14});
    battle.Frames(10);
    battle_test::CallMeteorShower(battle);
    battle.Frames(2);
    const auto parents = LiveBullets<BulletMeteoParentController>(battle);
    ASSERT_EQ(parents.size(), 1u);
    BulletMeteoParentController* shower = parents[0];
    EXPECT_EQ(shower->FallCount(), 3);
    EXPECT_EQ(shower->MeteoList().size(), 3u);

    // Rises for 0.5 s and launches for 1 s; then it takes taps.
    battle.Frames(kBulletFramesPerSecond * 3 / 2 + 3);
    EXPECT_TRUE(shower->IsState(Ovani::ObjectState::Attack));
    EXPECT_TRUE(manager->IsTouchEnabled);
    const auto* recorder = battle.Do(
        [&] { return dynamic_cast<Ovani::Battle::MeteorScreenRecorder*>(battle.world().Find<Ovani::BattlePorts::IMeteorScreen>()); });
    ASSERT_NE(recorder, nullptr);
    const Ovani::Battle::MeteorScreenRecorder& screen = *recorder;
    EXPECT_TRUE(screen.visible);
    EXPECT_EQ(screen.count, 3);

    // Ten seconds without a tap: the solo player is shown where to tap, and it keeps waiting.
    battle.Frames(10 * kBulletFramesPerSecond + 2);
    EXPECT_EQ(screen.assists, 1);
    EXPECT_TRUE(shower->IsState(Ovani::ObjectState::Attack));

    // Two taps outside the area are dropped; one inside is the first meteor's.
    auto tap = [&](const Vector3& at) {
        battle_test::Touch(battle, at);
        battle.Frames(6);
    };
    tap({7, 0, 3});
    tap({0, 0, 17});
    EXPECT_EQ(shower->targetIndex, 0);
    tap({6, 0, 16});
    EXPECT_EQ(shower->targetIndex, 1);
    EXPECT_FALSE(screen.assist);
    EXPECT_EQ(screen.count, 2);
    tap({-3, 0, 4});
    tap({3, 0, 8});
    // A surplus tap is no meteor's.
    tap({0, 0, 0});
    EXPECT_EQ(shower->targetIndex, 3);
    const auto meteors = shower->MeteoList();
    ASSERT_EQ(meteors.size(), 3u);
    const Vector3 points[] = {{6, 0, 16}, {-3, 0, 4}, {3, 0, 8}};
    for (size_t i = 0; i < meteors.size(); ++i) {
        EXPECT_TRUE(meteors[i]->IsStartFall) << i;
        EXPECT_LT((meteors[i]->TargetPosition - points[i]).magnitude(), 1e-4f) << i;
        EXPECT_FLOAT_EQ(meteors[i]->StandbyDuration, 0.25f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(meteors[i]->ExplosionScale.x, 2.0f);
    }
    EXPECT_FALSE(screen.visible);
    EXPECT_FALSE(manager->IsTouchEnabled);

    // They land 1, 1.25 and 1.5 s after the fire, each gone 0.5 s later; the shower a second on.
    battle.Frames(2 * kBulletFramesPerSecond + 6);
    EXPECT_TRUE(LiveBullets<BulletMeteoChildController>(battle).empty());
    EXPECT_EQ(LiveBullets<BulletMeteoParentController>(battle).size(), 1u);
    battle.Frames(kBulletFramesPerSecond + 4);
    EXPECT_TRUE(LiveBullets<Ovani::BulletBaseController>(battle).empty());
    EXPECT_FALSE(manager->IsAnyOneFadeFlag());
}

// The wave's last enemy goes while the meteors are on their way: in a wave before the quest's last
// they vanish without landing; in the final wave they land.
TEST(MeteoParent, FallingMeteorsVanishWithTheLastEnemyOfAWaveButLandInTheFinalWave) {
    struct Case {
        int32_t waves;
        bool land;
    };
    for (const Case& c : {Case{3, false}, Case{1, true}}) {
        SCOPED_TRACE(c.waves);
        BattleWorld battle;
        battle.Start();
        battle.Frames(3);
        battle_test::LoadSkillBullets(battle, [&] { battle.Frames(1); });
        battle.Do([&] {
            OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/meteor");
            battle.standIns->quest->waves = c.waves;
        });
        Ovani::Battle::EnemyBaseController* last = battle_test::AddEnemy(battle, {-5, 0, 14});
        ASSERT_NE(last, nullptr);
        battle.Frames(10);
        battle_test::CallMeteorShower(battle);
        battle.Frames(battle_test::kShowerLaunchFrames);
        for (const Vector3& at : {Vector3(-3, 0, 4), Vector3(0, 0, 6), Vector3(3, 0, 4)}) {
            battle_test::Touch(battle, at);
            battle.Frames(6);
        }
        const auto meteors = LiveBullets<BulletMeteoChildController>(battle);
        ASSERT_EQ(meteors.size(), 3u);
        for (auto* m : meteors) ASSERT_TRUE(m->IsStartFall);

        battle.Do([&] { last->Dead(0, Vector3()); });
        std::vector<bool> landed(meteors.size(), false);
        for (int f = 0; f < 3 * kBulletFramesPerSecond; ++f) {
            battle.Frames(1);
            for (size_t i = 0; i < meteors.size(); ++i) {
                if (meteors[i]->IsListed() && (meteors[i]->position() - meteors[i]->TargetPosition).magnitude() < 1e-3f) landed[i] = true;
            }
        }
        EXPECT_EQ(landed, std::vector<bool>(meteors.size(), c.land));
        EXPECT_TRUE(LiveBullets<BulletMeteoChildController>(battle).empty());
    }
}

}  // namespace
