// The gallery's daruma and tail-weakness waves on a whole battle built the shipping way, played by
// the main job's scripted driver: every part comes on, takes hits and goes down, the stack lands
// its head and the boss reserves its big attack with the trigger sign.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle/GalleryQuest.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyDarumaController.h"
#include "battle/enemy/kinds/EnemyTailWeaknessBodyController.h"
#include "battle/flow/InGameDataManager.h"
#include "battle/standin/PresentationStandIns.h"

namespace {

const std::vector<uint32_t> kBasesWaves{92001, 92002};

bool Has(const std::vector<int32_t>& kinds, int32_t kind) { return std::find(kinds.begin(), kinds.end(), kind) != kinds.end(); }

TEST(BasesGallery, TheDarumaAndTheTailBossComeOnAndGoDownSolo) {
    battle_test::BattleWorld battle;
    battle_test::UseGalleryQuest(battle, battle_test::kEnemyGalleryQuestId, kBasesWaves);
    battle.Start();
    std::vector<int32_t> created, killed;
    int signs = 0;
    bool headLanded = false, bossReserved = false, weakPointModel = false;
    size_t bossMarkers = 0;
    bool markerHiddenOnScreen = false;
    float muzzleGrewTo = 0.0f;
    battle.Do([&] {
        auto* enemies = Ovani::Battle::EnemyManager::Of(battle.world());
        enemies->OnEnemyCreated += [&](const Ovani::Battle::EnemyBaseController& e) { created.push_back(static_cast<int32_t>(e.objectID)); };
        enemies->OnEnemyKilled += [&](const Ovani::Battle::EnemyBaseController& e) { killed.push_back(static_cast<int32_t>(e.objectID)); };
        enemies->OnGameStateInitEnemyActiveSkillTriggerSign += [&] { ++signs; };
    });
    OvaniClient::BattleDriver driver(battle.world(), battle_test::GalleryScript());
    driver.Observe(0);
    for (long long frame = 1; frame <= 30 * 60 * 6 && !driver.IsOver(); ++frame) {
        driver.BeforeFrame();
        battle.Frames(1);
        driver.Observe(frame);
        for (const auto& ref : battle.registry->lists()) {
            if (auto* head = dynamic_cast<Ovani::Battle::EnemyDarumaController*>(ref.get())) {
                headLanded = headLanded || (head->Bodies().empty() && head->isHit);
            }
            if (auto* boss = dynamic_cast<Ovani::Battle::EnemyTailWeaknessBodyController*>(ref.get())) {
                bossReserved = bossReserved || boss->isReservationOneTimeActiveSkill;
                weakPointModel = weakPointModel || (boss->tailController && boss->weaknessRenderer &&
                                                    boss->weaknessRenderer.get() == boss->tailController->meshRenderer.get());
                // Its thresholds as the battle screen draws them on its gauge.
                if (const auto* gauge = dynamic_cast<const Ovani::Battle::LifeGaugeRecord*>(boss->lifeGaugeItemController)) {
                    bossMarkers = std::max(bossMarkers, gauge->markers.items.size());
                    for (const auto& m : gauge->markers.items) markerHiddenOnScreen = markerHiddenOnScreen || (!m.visible && m.animated);
                }
            }
        }
        for (const auto* muzzle : battle.standIns->effects->Of(static_cast<Ovani::EffectID>(158))) {
            muzzleGrewTo = std::max(muzzleGrewTo, muzzle->scale.x);
        }
    }
    for (int32_t kind : {32, 33, 34, 35, 214, 215}) EXPECT_TRUE(Has(created, kind)) << kind;
    for (int32_t kind : {32, 33, 34, 35, 214}) EXPECT_TRUE(Has(killed, kind)) << kind;
    EXPECT_TRUE(headLanded);
    EXPECT_TRUE(bossReserved);
    EXPECT_TRUE(weakPointModel);
    EXPECT_EQ(bossMarkers, 2u);
    // The reserved threshold's marker goes with the trigger sign, on the screen too.
    EXPECT_TRUE(markerHiddenOnScreen);
    // The muzzle effect grows with the charge from its made size of nothing.
    EXPECT_GT(muzzleGrewTo, 0.0f);
    EXPECT_GE(signs, 1);
    EXPECT_TRUE(driver.IsWon());
    battle.Do([] { Ovani::Battle::InGameDataManager::Instance().Dispose(); });
}

TEST(BasesGallery, TwoClientsAgreeAtEveryBarrier) {
    const auto run = battle_test::PlayGalleryRoom(2, battle_test::kEnemyGalleryQuestId, kBasesWaves);
    ASSERT_EQ(run.digests.size(), 2u);
    EXPECT_FALSE(run.digests[0].empty());
    const size_t n = std::min(run.digests[0].size(), run.digests[1].size());
    for (size_t i = 0; i < n; ++i) {
        if (run.digests[1][i] == run.digests[0][i]) continue;
        ADD_FAILURE() << "barrier " << i << " differs:\n" << run.digests[0][i] << "\n" << run.digests[1][i];
        break;
    }
    EXPECT_EQ(run.digests[1].size(), run.digests[0].size());
    EXPECT_TRUE(run.won[0]);
}

}  // namespace
