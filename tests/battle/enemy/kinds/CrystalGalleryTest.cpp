// The crystal boss's gallery wave through the real director and the scripted player: the boss
// comes on with its weak tail and three protectors, its revival turn skill goes through the room
// each enemy turn and reaches its actuator, and the boss dies with all its parts. A room of two
// passes the same barriers with the same digests.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "GalleryRoomOfTwo.h"
#include "battle/GalleryQuest.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyCrystalController.h"
#include "battle/enemy/kinds/EnemyCrystalParts.h"
#include "battle/flow/InGameDataManager.h"

namespace {

using Ovani::Battle::EnemyBaseController;
using Crystal = Ovani::Battle::EnemyCrystalController;

constexpr uint32_t kCrystalQuest = 9019;
const std::vector<uint32_t> kCrystalWaves{113001};

TEST(CrystalGallery, TheBossComesOnWithItsPartsRevivesThemAndDiesSolo) {
    battle_test::BattleWorld battle;
    battle_test::UseGalleryQuest(battle, kCrystalQuest, kCrystalWaves);
    battle.Start();
    std::map<int32_t, int> killed;
    bool allParts = false;
    int revivalCalls = 0;
    battle.Do([&] {
        auto* enemies = Ovani::Battle::EnemyManager::Of(battle.world());
        enemies->OnEnemyKilled += [&](const EnemyBaseController& e) { ++killed[static_cast<int32_t>(e.objectID)]; };
    });
    OvaniClient::BattleDriver driver(battle.world(), battle_test::GalleryScript());
    bool processing = false;
    for (long long frame = 1; frame <= 30 * 60 * 8 && !driver.IsOver(); ++frame) {
        driver.BeforeFrame();
        battle.Frames(1);
        driver.Observe(frame);
        battle.Do([&] {
            for (auto* e : Ovani::Battle::EnemyManager::Of(battle.world())->Lists()) {
                auto* boss = dynamic_cast<Crystal*>(e);
                if (!boss || boss->life <= 0) continue;
                allParts = allParts || boss->HasAllParts();
                // Each revival marks the boss while its turn skill runs.
                if (boss->IsProcessingTurnSkill() && !processing) ++revivalCalls;
                processing = boss->IsProcessingTurnSkill();
            }
        });
    }
    EXPECT_TRUE(driver.IsWon()) << battle.director->gameWaveController->WaveIndex;
    EXPECT_TRUE(allParts);
    EXPECT_EQ(killed[Crystal::kObjectId], 1);
    EXPECT_GE(revivalCalls, 1);
    battle.Do([] { Ovani::Battle::InGameDataManager::Instance().Dispose(); });
}

TEST(CrystalGallery, TheWavePlaysAlikeInARoomOfTwo) {
    battle_test::ExpectGalleryRoomOfTwoAlike(kCrystalQuest, kCrystalWaves, 1, 20000);
}

}  // namespace
