// The magus family's gallery waves (the magus with two placeholder hand groups, the spider boss
// with four leg groups after its own, the high magus with its two hand groups, a plain enemy
// beside a walker pacing its steps, a sturdy spider boss charging beside a plain enemy, its charge
// cut each turn, full late in a play, or called off as the one leg holding it falls) through the
// real director and the scripted player: every kind comes on from its wave, the legs cling to the
// boss's leg bones, the bosses and the plain enemies take hits and die while the walkers and the
// sturdy spiders outlast their waves, and a room of two passes the same barriers with the same
// digests.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "battle/GalleryQuest.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyMagus.h"
#include "battle/enemy/kinds/EnemySpiderBoss.h"
#include "battle/flow/InGameDataManager.h"

namespace {

using Ovani::Battle::EnemyBaseController;
using Ovani::Battle::EnemySpiderBossLegController;

constexpr uint32_t kMagusGalleryQuestId = 9005;

TEST(MagusGallery, EveryBossComesOnWithItsPartsAndDiesSolo) {
    battle_test::BattleWorld battle;
    battle_test::UseGalleryQuest(battle, kMagusGalleryQuestId);
    battle.Start();
    std::map<int32_t, int> created, killed;
    int legsOnBones = 0;
    battle.Do([&] {
        auto* enemies = Ovani::Battle::EnemyManager::Of(battle.world());
        enemies->OnEnemyCreated += [&](const EnemyBaseController& e) { ++created[static_cast<int32_t>(e.objectID)]; };
        // `enemies` is this lambda's own: the handler keeps a copy of the pointer.
        enemies->OnEnemyKilled += [&, enemies](const EnemyBaseController& e) {
            ++killed[static_cast<int32_t>(e.objectID)];
            // As the boss falls, each of its legs still hangs at the bone of its slot.
            if (e.objectID != Ovani::ObjectID(181)) return;
            for (auto* other : enemies->Lists()) {
                auto* leg = dynamic_cast<EnemySpiderBossLegController*>(other);
                if (!leg || !leg->spiderBoss || !leg->legLocatorTransform) continue;
                const Engine::Vector3 d = leg->position() - leg->legLocatorTransform->position();
                if (d.sqrMagnitude() < 1e-6f) ++legsOnBones;
            }
        };
    });
    OvaniClient::BattleDriver driver(battle.world(), battle_test::GalleryScript());
    battle_test::PlayBattle(battle, driver, 30 * 60 * 40);
    EXPECT_TRUE(driver.IsWon()) << battle.director->gameWaveController->WaveIndex;
    // The hands stay in their placeholder groups: their summon is the enemy skills' actuator's.
    const std::map<int32_t, int> kinds{{115, 4}, {181, 4}, {248, 16}, {272, 1}, {276, 1}, {501, 8}};
    EXPECT_EQ(created, kinds);
    EXPECT_EQ(killed[272], 1);
    EXPECT_EQ(killed[181], 1);
    EXPECT_EQ(killed[276], 1);
    EXPECT_EQ(killed[501], 4) << "the plain enemies fall, the walkers outlast their waves";
    EXPECT_EQ(killed[248], 1) << "the leg that alone holds the last sturdy spider falls";
    EXPECT_EQ(legsOnBones, 4);
    battle.Do([] { Ovani::Battle::InGameDataManager::Instance().Dispose(); });
}

TEST(MagusGallery, TheWavesPlayAlikeInARoomOfTwo) {
    const battle_test::GalleryRun run = battle_test::PlayGalleryRoom(2, kMagusGalleryQuestId, {}, 120000);
    // The bosses' bit sets, steps and leg counts are in each enemy's part of the digests.
    battle_test::ExpectAllWonAlike(run, {.waves = 7});
    EXPECT_EQ(battle_test::FirstParting(run), "");
}

}  // namespace
