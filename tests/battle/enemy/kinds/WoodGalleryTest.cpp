// The wood family's gallery waves through the real director and the scripted player: the wood
// boss comes on with its two hanging nuts and two placeholder nut groups, asks for its nut drop
// as its life falls past its steps, throws the dropped nuts once they have poisoned, and dies;
// the ghost comes on hidden, the lit lamp's light
// reveals it through the room (1075), and once visible it is hit and dies. A room of two passes
// the same barriers with the same digests.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "battle/GalleryQuest.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyGhostController.h"
#include "battle/enemy/kinds/EnemyGhostInvisibleController.h"
#include "battle/enemy/kinds/EnemyWoodController.h"
#include "battle/enemy/kinds/EnemyWoodNutsController.h"
#include "battle/flow/InGameDataManager.h"

namespace {

using Ovani::Battle::EnemyBaseController;
using Ovani::Battle::EnemyGhostController;
using Ovani::Battle::EnemyWoodController;
using Ovani::Battle::EnemyWoodNutsController;

constexpr uint32_t kWoodQuest = 9006;
const std::vector<uint32_t> kWoodWaves{100001, 100002};

// The nuts of one world that the wood threw, by guid: their explosions and the last step of the
// throw each was seen in, looked at once a frame (a nut that has gone leaves the lists).
struct NutThrows {
    struct Nut {
        int32_t explosions = 0;
        EnemyWoodNutsController::ExplotionState last = EnemyWoodNutsController::ExplotionState::None;
    };
    std::map<std::string, Nut> nuts;
    void Look(Engine::World& world) {
        for (auto* e : Ovani::Battle::EnemyManager::Of(world)->Lists()) {
            auto* nut = dynamic_cast<EnemyWoodNutsController*>(e);
            if (!nut || nut->attackState == EnemyWoodNutsController::ExplotionState::None) continue;
            Nut& seen = nuts[nut->guid().ToString()];
            seen.explosions = nut->explosions;
            seen.last = nut->attackState;
        }
    }
    // Each thrown nut exploded once and ran every step of its throw.
    void ExpectEveryThrowEnded(const std::string& who) const {
        for (const auto& [guid, nut] : nuts) {
            EXPECT_EQ(nut.explosions, 1) << who << " " << guid;
            EXPECT_EQ(nut.last, EnemyWoodNutsController::ExplotionState::End) << who << " " << guid;
        }
    }
};

TEST(WoodGallery, TheWoodAndTheGhostComeOnActAndDieSolo) {
    battle_test::BattleWorld battle;
    battle_test::UseGalleryQuest(battle, kWoodQuest, kWoodWaves);
    battle.Start();
    std::map<int32_t, int> created, killed;
    int hangingNuts = 0, woodSteps = 0, ghostReveals = 0, ghostHiddenAtStart = 0, poisonTicks = 0;
    NutThrows throws;
    bool ghostHittableWhenShown = true;  // never hittable while hidden
    battle.Do([&] {
        auto* enemies = Ovani::Battle::EnemyManager::Of(battle.world());
        enemies->OnEnemyCreated += [&](const EnemyBaseController& e) { ++created[static_cast<int32_t>(e.objectID)]; };
        enemies->OnEnemyKilled += [&](const EnemyBaseController& e) {
            ++killed[static_cast<int32_t>(e.objectID)];
            if (const auto* w = dynamic_cast<const EnemyWoodController*>(&e)) woodSteps = w->quotientCount;
            if (const auto* g = dynamic_cast<const EnemyGhostController*>(&e)) ghostReveals = g->reveals;
        };
    });
    OvaniClient::BattleDriver driver(battle.world(), battle_test::GalleryScript());
    // Each frame: the nuts hanging in the boss's slots, and a hidden ghost out of reach.
    for (long long frame = 1; frame <= 30 * 60 * 8 && !driver.IsOver(); ++frame) {
        driver.BeforeFrame();
        battle.Frames(1);
        driver.Observe(frame);
        battle.Do([&] {
            throws.Look(battle.world());
            for (auto* e : Ovani::Battle::EnemyManager::Of(battle.world())->Lists()) {
                if (auto* n = dynamic_cast<EnemyWoodNutsController*>(e)) poisonTicks = std::max(poisonTicks, n->poisonTicks);
                if (auto* w = dynamic_cast<EnemyWoodController*>(e)) {
                    int hanging = 0;
                    for (const auto& slot : w->NutsSlotList) hanging += slot.nuts ? 1 : 0;
                    hangingNuts = std::max(hangingNuts, hanging);
                }
                auto* g = dynamic_cast<EnemyGhostController*>(e);
                if (!g || g->life <= 0) continue;
                // (A change in flight settles the flag at the ghost's next update.)
                if (!g->modeChangeTimer && g->isHit && !g->IsOwnBodyShown()) ghostHittableWhenShown = false;
                if (!g->IsOwnBodyShown() && g->reveals == 0) ++ghostHiddenAtStart;
            }
        });
    }
    EXPECT_TRUE(driver.IsWon()) << battle.director->gameWaveController->WaveIndex;
    EXPECT_EQ(created[255], 1);
    EXPECT_EQ(created[256], 4);  // two hanging, two waiting under the placeholders
    EXPECT_EQ(killed[255], 1);
    EXPECT_EQ(killed[195], 1);
    // Both nuts hung in the boss's slots; its life passed at least two drop steps.
    EXPECT_EQ(hangingNuts, 2);
    EXPECT_GE(woodSteps, 2);
    // The dropped nuts released their poison, then the wood threw what lay there at its second
    // turn: each nut thrown exploded and ran its throw to its end.
    EXPECT_GT(poisonTicks, 0);
    EXPECT_GE(throws.nuts.size(), 1u);
    throws.ExpectEveryThrowEnded("solo");
    // The ghost came on hidden, and was revealed by the lamp's light (again by the lamp come back
    // each time its big attack hid it).
    EXPECT_GT(ghostHiddenAtStart, 0);
    EXPECT_GE(ghostReveals, 1);
    EXPECT_TRUE(ghostHittableWhenShown);
    battle.Do([] { Ovani::Battle::InGameDataManager::Instance().Dispose(); });
}

TEST(WoodGallery, TheWavesPlayAlikeInARoomOfTwo) {
    NutThrows throws[2];
    const battle_test::GalleryRun run =
        battle_test::PlayGalleryRoom(2, kWoodQuest, kWoodWaves, 20000, battle_test::GalleryScript(), [&](battle_test::BattleRoom& room, long long) {
            for (size_t i = 0; i < 2; ++i) room.battle(i).Do([&] { throws[i].Look(room.battle(i).world()); });
        });
    // The kinds' steps, counts and visibility are in each enemy's part of the digests.
    battle_test::ExpectAllWonAlike(run, {.waves = 2});
    // The wood threw its nuts on both clients, each to the last step of its throw.
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_GE(throws[i].nuts.size(), 1u) << "seat " << i;
        throws[i].ExpectEveryThrowEnded("seat " + std::to_string(i));
    }
    EXPECT_EQ(throws[0].nuts.size(), throws[1].nuts.size());
}

}  // namespace
