// The evolving boss's gallery wave through the real director and the scripted player: both forms
// come on at one spot, the second with its shields and weak point; the first form asks for its
// evolution as its life passes the mark, and the boss dies once. A room of two passes the same
// barriers with the same digests.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "GalleryRoomOfTwo.h"
#include "battle/GalleryQuest.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyEvolution1stController.h"
#include "battle/enemy/kinds/EnemyEvolution2ndController.h"
#include "battle/flow/InGameDataManager.h"

namespace {

using Ovani::Battle::EnemyBaseController;
using First = Ovani::Battle::EnemyEvolution1stController;
using Second = Ovani::Battle::EnemyEvolution2ndController;

constexpr uint32_t kEvolveQuest = 9018;
const std::vector<uint32_t> kEvolveWaves{112001};

TEST(EvolveGallery, TheFormsComeOnAskForTheEvolutionAndDieOnceSolo) {
    battle_test::BattleWorld battle;
    battle_test::UseGalleryQuest(battle, kEvolveQuest, kEvolveWaves);
    battle.Start();
    std::map<int32_t, int> created, killed;
    bool asked = false, inReachTogether = false;
    size_t parts = 0;
    battle.Do([&] {
        auto* enemies = Ovani::Battle::EnemyManager::Of(battle.world());
        enemies->OnEnemyCreated += [&](const EnemyBaseController& e) { ++created[static_cast<int32_t>(e.objectID)]; };
        enemies->OnEnemyKilled += [&](const EnemyBaseController& e) {
            ++killed[static_cast<int32_t>(e.objectID)];
            if (const auto* f = dynamic_cast<const First*>(&e)) asked = f->isEvolutionRequested || f->isActuateActiveSkill;
        };
    });
    OvaniClient::BattleDriver driver(battle.world(), battle_test::GalleryScript());
    for (long long frame = 1; frame <= 30 * 60 * 8 && !driver.IsOver(); ++frame) {
        driver.BeforeFrame();
        battle.Frames(1);
        driver.Observe(frame);
        battle.Do([&] {
            const First* f = nullptr;
            const Second* g = nullptr;
            for (auto* e : Ovani::Battle::EnemyManager::Of(battle.world())->Lists()) {
                if (auto* x = dynamic_cast<First*>(e)) f = x;
                if (auto* x = dynamic_cast<Second*>(e)) g = x;
            }
            if (!g) return;
            parts = std::max(parts, g->ChildObjectArray().size());
            // The hidden second form's shields and weak point are out of reach with it.
            bool secondInReach = g->isHit;
            for (const auto* part : g->ChildObjectArray()) secondInReach = secondInReach || (part && part->isHit);
            if (f && f->life > 0 && f->isHit && secondInReach) inReachTogether = true;
        });
    }
    EXPECT_TRUE(driver.IsWon()) << battle.director->gameWaveController->WaveIndex;
    EXPECT_EQ(created[First::kObjectId], 1);
    EXPECT_EQ(created[Second::kObjectId], 1);
    EXPECT_EQ(parts, 3u);  // two shields and the weak point
    EXPECT_EQ(killed[First::kObjectId], 1);
    EXPECT_EQ(killed[Second::kObjectId], 1);
    EXPECT_TRUE(asked);
    EXPECT_FALSE(inReachTogether);
    battle.Do([] { Ovani::Battle::InGameDataManager::Instance().Dispose(); });
}

TEST(EvolveGallery, TheWavePlaysAlikeInARoomOfTwo) {
    battle_test::ExpectGalleryRoomOfTwoAlike(kEvolveQuest, kEvolveWaves, 1, 20000);
}

}  // namespace
