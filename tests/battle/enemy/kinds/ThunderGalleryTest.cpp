// The thunder family's gallery waves (a thunder boss with two follower groups, a wind boss with
// one) through the real director and the scripted player: every kind comes on from its wave,
// the bosses group their followers by charge skill and ask for their routines as the groups
// charge, all take hits and die, and a room of two
// passes the same barriers with the same digests (the kinds' bit sets, gauges and locks in the
// enemy part).
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "battle/GalleryQuest.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyTheAeolus.h"
#include "battle/enemy/kinds/EnemyTheThunderer.h"
#include "battle/flow/InGameDataManager.h"

namespace {

using Ovani::Battle::EnemyBaseController;
using Ovani::Battle::EnemyTheAeolusController;
using Ovani::Battle::EnemyTheThundererController;

const std::vector<uint32_t> kWaves{93001, 93002};

TEST(ThunderGallery, BothBossesComeOnGroupTheirFollowersAndDieSolo) {
    battle_test::BattleWorld battle;
    battle_test::UseGalleryQuest(battle, battle_test::kEnemyGalleryQuestId, kWaves);
    battle.Start();
    std::map<int32_t, int> created, killed;
    size_t thunderGroups = 0, windGroups = 0;
    int thunderRequests = 0, windRequests = 0;
    battle.Do([&] {
        auto* enemies = Ovani::Battle::EnemyManager::Of(battle.world());
        enemies->OnEnemyCreated += [&](const EnemyBaseController& e) { ++created[static_cast<int32_t>(e.objectID)]; };
        enemies->OnEnemyKilled += [&](const EnemyBaseController& e) {
            ++killed[static_cast<int32_t>(e.objectID)];
            if (const auto* b = dynamic_cast<const EnemyTheThundererController*>(&e)) {
                thunderGroups = b->dicSkillTableIdToFollowers.groups().size();
                thunderRequests = b->routineRequests;
            }
            if (const auto* b = dynamic_cast<const EnemyTheAeolusController*>(&e)) {
                windGroups = b->dicSkillTableIdToFollowers.groups().size();
                windRequests = b->routineRequests;
            }
        };
    });
    OvaniClient::BattleDriver driver(battle.world(), battle_test::GalleryScript());
    battle_test::PlayBattle(battle, driver, 30 * 60 * 6);
    EXPECT_TRUE(driver.IsWon()) << battle.director->gameWaveController->WaveIndex;
    const std::map<int32_t, int> kinds{{150, 1}, {151, 4}, {199, 1}, {200, 2}};
    EXPECT_EQ(created, kinds);
    EXPECT_EQ(killed, kinds);
    EXPECT_EQ(thunderGroups, 2u);
    EXPECT_EQ(windGroups, 1u);
    // Their groups charged in live play and the bosses asked for their routines.
    EXPECT_GE(thunderRequests, 2);
    EXPECT_GE(windRequests, 1);
    battle.Do([] { Ovani::Battle::InGameDataManager::Instance().Dispose(); });
}

TEST(ThunderGallery, TheWavesPlayAlikeInARoomOfTwo) {
    const battle_test::GalleryRun run = battle_test::PlayGalleryRoom(2, battle_test::kEnemyGalleryQuestId, kWaves, 20000);
    // The kinds' bit sets, gauges and locks are in each enemy's part of the digests.
    battle_test::ExpectAllWonAlike(run, {.waves = 2});
}

}  // namespace
