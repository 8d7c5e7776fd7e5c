// The bumpo family's gallery waves (the big bumpo armed by damage and charging its attack, beside
// the big shield bumpo and a big egg; the boss egg hatching beside a plain big bumpo; two stampers
// and two reactive stampers)
// through the real director and the scripted player: every kind comes on and dies, and a room of
// two passes the same barriers with the same digests.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "battle/GalleryQuest.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyBigbumpoController.h"
#include "battle/flow/InGameDataManager.h"
#include "engine/core/Coverage.h"

namespace {

using Ovani::Battle::EnemyBaseController;
using Ovani::Battle::EnemyBigbumpoController;

constexpr uint32_t kQuest = 9008;
// The big bumpo's attack skill, which its turn skill sends at every enemy turn.
constexpr int kBigBumpoAttack = EnemyBigbumpoController::kBigBumpoAttackSkillId;
const std::vector<uint32_t> kWaves{102001, 102002, 102003};

TEST(BumpoGallery, EveryKindComesOnAndDiesSolo) {
    battle_test::BattleWorld battle;
    battle_test::UseGalleryQuest(battle, kQuest, kWaves);
    battle.Start();
    std::map<int32_t, int> created, killed;
    int bulletRequests = 0;
    bool armed = false;
    battle.Do([&] {
        auto* enemies = Ovani::Battle::EnemyManager::Of(battle.world());
        enemies->OnEnemyCreated += [&](const EnemyBaseController& e) { ++created[static_cast<int32_t>(e.objectID)]; };
        enemies->OnEnemyKilled += [&](const EnemyBaseController& e) {
            ++killed[static_cast<int32_t>(e.objectID)];
            // The egg wave's big bumpo has no charged attack: only the first wave's one arms.
            if (const auto* b = dynamic_cast<const EnemyBigbumpoController*>(&e); b && b->IsUseActiveSkillAttack()) {
                bulletRequests = b->bulletRequests;
                armed = true;
            }
        };
    });
    OvaniClient::BattleDriver driver(battle.world(), battle_test::GalleryScript());
    // The egg wave lasts until the hatchlings are down: the scripted player needs most of half an hour.
    battle_test::PlayBattle(battle, driver, 30 * 60 * 30);
    EXPECT_TRUE(driver.IsWon()) << battle.director->gameWaveController->WaveIndex;
    // The boss egg (113) hatches two middle eggs (114), and each of them one small egg (108).
    const std::map<int32_t, int> kinds{{108, 2}, {110, 2}, {111, 1}, {112, 1}, {113, 1}, {114, 2}, {116, 2}, {117, 2}};
    EXPECT_EQ(created, kinds);
    EXPECT_EQ(killed, kinds);
    EXPECT_TRUE(armed);
    // Armed by the first play's hits, it charges its attack in a later play.
    EXPECT_GT(bulletRequests, 0);
    EXPECT_TRUE(battle.Do([&] {
        return battle.world().Get<Engine::Coverage>().Snapshot().Codes(Engine::Coverage::Family::EnemySkill).count(kBigBumpoAttack) > 0;
    }));
    battle.Do([] { Ovani::Battle::InGameDataManager::Instance().Dispose(); });
}

TEST(BumpoGallery, TheWavesPlayAlikeInARoomOfTwo) {
    const battle_test::GalleryRun run = battle_test::PlayGalleryRoom(2, kQuest, kWaves, 60000);
    battle_test::ExpectAllWonAlike(run, {.waves = 3});
    for (size_t i = 0; i < run.enemySkills.size(); ++i) EXPECT_TRUE(run.enemySkills[i].count(kBigBumpoAttack)) << "client " << i;
}

}  // namespace
