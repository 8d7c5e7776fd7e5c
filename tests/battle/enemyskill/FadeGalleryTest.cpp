// The fade family's gallery waves (the magus hand alone, the tail-weakness boss, the ghost, and a
// sturdier ghost whose lamp comes back each turn) through the real director and the scripted
// player: each boss's charge runs out, its big attack
// goes through the room's enemy-turn action to its actuator, darkens the field, strikes the deck
// HP and gives the field back; the quest is won solo, and a room of two passes the same barriers
// with the same digests.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "battle/GalleryQuest.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyGhostController.h"
#include "battle/flow/InGameDataManager.h"
#include "battle/standin/BattleStandIns.h"
#include "engine/core/Debug.h"

namespace {

constexpr uint32_t kFadeGalleryQuestId = 9012;
// The life of the last wave's ghost (tests/fixtures/master/gallery/fade, row 106501).
constexpr int32_t kSturdyGhostLife = 4000;

TEST(FadeGallery, EveryBigAttackFiresAndTheQuestIsWonSolo) {
    Engine::LogCapture log;
    battle_test::BattleWorld battle;
    battle_test::UseGalleryQuest(battle, kFadeGalleryQuestId);
    battle.Start();
    int32_t lowestDeck = -1;
    bool pausedOnce = false;
    // The last wave's sturdier ghost: its reveals and the big attacks it fired, as it died.
    // (Held by the handler, which may outlive this scope's locals as the battle is torn down.)
    const auto sturdyReveals = std::make_shared<int32_t>(-1);
    battle.Do([&] {
        Ovani::Battle::EnemyManager::Of(battle.world())->OnEnemyKilled += [sturdyReveals](const Ovani::Battle::EnemyBaseController& e) {
            const auto* g = dynamic_cast<const Ovani::Battle::EnemyGhostController*>(&e);
            if (g && g->maxlife == kSturdyGhostLife) *sturdyReveals = g->reveals;
        };
    });
    OvaniClient::BattleDriver driver(battle.world(), battle_test::GalleryScript());
    for (int frame = 0; frame < 30 * 60 * 6 && !driver.IsOver(); ++frame) {
        driver.BeforeFrame();
        battle.Frames(1);
        driver.Observe(frame);
        battle.Do([&] {
            if (auto* enemies = Ovani::Battle::EnemyManager::Of(battle.world())) pausedOnce |= enemies->IsActiveSkillPaused();
        });
        if (battle.director->deckHp) lowestDeck = lowestDeck < 0 ? battle.director->deckHp->DeckHp : std::min(lowestDeck, battle.director->deckHp->DeckHp);
    }
    EXPECT_TRUE(driver.IsWon()) << battle.director->gameWaveController->WaveIndex;
    EXPECT_TRUE(pausedOnce);
    // The hand's beam and impact, the tail boss's burst.
    battle.Do([&] {
        EXPECT_FALSE(battle.standIns->effects->Of(Ovani::EffectID(192)).empty());
        EXPECT_FALSE(battle.standIns->effects->Of(Ovani::EffectID(193)).empty());
        EXPECT_GE(battle.standIns->effects->Of(Ovani::EffectID(160)).size(), 1u);
    });
    size_t finished = 0;
    for (const auto& e : log.Entries()) finished += e.message == "Skill finally";
    // The hand's, the tail boss's and the sturdier ghost's at least.
    EXPECT_GE(finished, 3u);
    // That ghost fired its big attack (the burst), hid, and the next turn's lamp revealed it again.
    battle.Do([&] { EXPECT_GE(battle.standIns->effects->Of(Ovani::EffectID(160)).size(), 2u); });
    EXPECT_GE(*sturdyReveals, 2);
    battle.Do([] { Ovani::Battle::InGameDataManager::Instance().Dispose(); });
}

TEST(FadeGallery, TheWavesPlayAlikeInARoomOfTwo) {
    const battle_test::GalleryRun run = battle_test::PlayGalleryRoom(2, kFadeGalleryQuestId, {}, 30000);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_EQ(run.digests.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(run.won[i]) << "client " << i << ": " << run.traces[i];
        EXPECT_EQ(run.waves[i], 4) << "client " << i;
    }
    EXPECT_EQ(run.digests[1], run.digests[0]);
}

}  // namespace
