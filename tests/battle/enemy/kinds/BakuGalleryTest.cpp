// The baku family's gallery quest (the tree behind its present boxes, the baku beside a
// placeholder group, then the baku on its saucers with its skills) through the real director and the scripted player: the kinds come on from
// their waves, the landed baku reads its big attack's row and charges; all die, and a room of two
// passes the same barriers with the same digests.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "battle/GalleryQuest.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyBakuController.h"
#include "battle/flow/InGameDataManager.h"

namespace {

using Ovani::Battle::EnemyBakuController;
using Ovani::Battle::EnemyBaseController;

constexpr uint32_t kQuest = 9004;

TEST(BakuGallery, TheTreeAndTheBakuComeOnAndDieSolo) {
    battle_test::BattleWorld battle;
    // The tree's wave, the landed baku's and the skills' (waves 98601 and 98602, two skills in one
    // step, have their own room tests).
    battle_test::UseGalleryQuest(battle, kQuest, {98001, 98002, 98501});
    battle.Start();
    std::map<int32_t, int> created, killed;
    bool bakuBigAttack = false;
    int32_t cancelLimit = 0;
    battle.Do([&] {
        auto* enemies = Ovani::Battle::EnemyManager::Of(battle.world());
        enemies->OnEnemyCreated += [&](const EnemyBaseController& e) { ++created[static_cast<int32_t>(e.objectID)]; };
        enemies->OnEnemyKilled += [&](const EnemyBaseController& e) {
            ++killed[static_cast<int32_t>(e.objectID)];
            if (const auto* baku = dynamic_cast<const EnemyBakuController*>(&e)) {
                bakuBigAttack = baku->isUseActiveSkill;
                cancelLimit = baku->activeSkillCancelDamageLimit;
            }
        };
    });
    OvaniClient::BattleDriver driver(battle.world(), battle_test::GalleryScript());
    battle_test::PlayBattle(battle, driver, 30 * 60 * 24);
    EXPECT_TRUE(driver.IsWon()) << battle.director->gameWaveController->WaveIndex;
    // The saucers come again with each big attack that regrows them.
    EXPECT_GE(created[283], 2);
    created.erase(283);
    // The tea-cup summon takes the last wave's placeholder off and brings its cup on.
    EXPECT_EQ(created, (std::map<int32_t, int>{{290, 1}, {291, 2}, {282, 2}, {115, 2}, {284, 1}}));
    // The saucers fired at the deck leave the field without dying, and the last wave's placeholder
    // goes with the wave.
    EXPECT_EQ(killed, (std::map<int32_t, int>{{290, 1}, {291, 2}, {282, 2}, {115, 1}}));
    // The last baku's: 30000 thousandths of a percent of a life of 5000.
    EXPECT_TRUE(bakuBigAttack);
    EXPECT_EQ(cancelLimit, 1500);
    battle.Do([] { Ovani::Battle::InGameDataManager::Instance().Dispose(); });
}

TEST(BakuGallery, TheWavesPlayAlikeInARoomOfTwo) {
    const battle_test::GalleryRun run = battle_test::PlayGalleryRoom(2, kQuest, {}, 60000);
    // The kinds' gauges and step states are in each enemy's part of the digests.
    battle_test::ExpectAllWonAlike(run, {.waves = 5});
}

}  // namespace
