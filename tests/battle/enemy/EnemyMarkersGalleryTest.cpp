// The gallery's wave of the enemies' marks, played solo through the real director by the main
// job's driver: the boss that must die carries one target marker while it stands, its life gauge
// shows the mark of its after-death attack, the attention icon comes up the turn before its deck
// attack, the healer's heals show as heal numbers, and the marker goes back to the pool as the
// boss dies. The same wave in a room of two ends alike on both clients.
#include <gtest/gtest.h>

#include <string>

#include "battle/GalleryQuest.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/TargetMarkerController.h"
#include "battle/flow/InGameDataManager.h"
#include "battle/standin/PresentationStandIns.h"
#include "engine/scene/SceneObject.h"

namespace {

using Ovani::Battle::EnemyBaseController;

constexpr uint32_t kMarkersWave = 94001;
constexpr int32_t kBossKind = 505;

TEST(EnemyMarkersGallery, TheBossCarriesItsMarksUntilItDies) {
    battle_test::BattleWorld battle;
    UseGalleryQuest(battle, battle_test::kEnemyGalleryQuestId, {kMarkersWave});
    battle.Start();
    auto& enemies = *battle.standIns->enemies;
    auto& ui = *battle.standIns->ui;
    int framesWithMarker = 0, mostMarkers = 0;
    bool deathIcon = false;
    OvaniClient::BattleDriver driver(battle.world(), battle_test::GalleryScript());
    driver.Observe(0);
    for (long long frame = 1; frame <= 30 * 60 * 30 && !driver.IsOver(); ++frame) {
        driver.BeforeFrame();
        battle.Frames(1);
        driver.Observe(frame);
        int active = 0;
        for (const auto& marker : enemies.targetMarkerLists) active += marker && marker->sceneObject()->activeSelf() ? 1 : 0;
        mostMarkers = std::max(mostMarkers, active);
        for (EnemyBaseController* e : enemies.Lists()) {
            if (static_cast<int32_t>(e->objectID) != kBossKind || e->IsDown()) continue;
            if (e->targetMarkerController) ++framesWithMarker;
            auto* gauge = dynamic_cast<Ovani::Battle::LifeGaugeRecord*>(e->lifeGaugeItemController);
            deathIcon = deathIcon || (gauge && gauge->deathIcon);
        }
    }
    std::string trace;
    for (const auto& c : driver.trace()) trace += std::string(Ovani::GameStateName(c.state)) + "@" + std::to_string(c.frame) + " ";
    EXPECT_TRUE(driver.IsWon()) << trace;
    EXPECT_GT(framesWithMarker, 0);
    EXPECT_EQ(mostMarkers, 1);
    EXPECT_TRUE(deathIcon);
    EXPECT_GT(ui.attentionIconsMade, 0);
    int healNumbers = 0;
    for (const auto& call : ui.calls) healNumbers += call.rfind("CreateDamageNum(", 0) == 0 && call.ends_with(",1)") ? 1 : 0;
    EXPECT_GT(healNumbers, 0);
    // The turn skills joined the dialog's list with their pictures.
    ASSERT_FALSE(ui.enemyTurnSkills.empty());
    EXPECT_FALSE(ui.enemyTurnSkills.front().ImageKey().empty());
    // Won: no marker is left out on the field.
    for (const auto& marker : enemies.targetMarkerLists) EXPECT_FALSE(marker->sceneObject()->activeSelf());
    battle.Do([] { Ovani::Battle::InGameDataManager::Instance().Dispose(); });
}

TEST(EnemyMarkersGallery, TheWavePlaysAlikeInARoomOfTwo) {
    const battle_test::GalleryRun run = battle_test::PlayGalleryRoom(2, battle_test::kEnemyGalleryQuestId, {kMarkersWave});
    battle_test::ExpectAllWonAlike(run);
}

}  // namespace
