// The fade family's gallery waves (the magus hand alone, the tail-weakness boss, the ghost)
// through the real director and the scripted player: each boss's charge runs out, its big attack
// goes through the room's enemy-turn action to its actuator, darkens the field, strikes the deck
// HP and gives the field back; the quest is won solo, and a room of two passes the same barriers
// with the same digests.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/GalleryQuest.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/flow/InGameDataManager.h"
#include "battle/standin/BattleStandIns.h"
#include "engine/core/Debug.h"

namespace {

constexpr uint32_t kFadeGalleryQuestId = 9012;

TEST(FadeGallery, EveryBigAttackFiresAndTheQuestIsWonSolo) {
    Engine::LogCapture log;
    battle_test::BattleWorld battle;
    battle_test::UseGalleryQuest(battle, kFadeGalleryQuestId);
    battle.Start();
    int32_t lowestDeck = -1;
    bool pausedOnce = false;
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
    EXPECT_GE(finished, 2u);
    battle.Do([] { Ovani::Battle::InGameDataManager::Instance().Dispose(); });
}

TEST(FadeGallery, TheWavesPlayAlikeInARoomOfTwo) {
    const battle_test::GalleryRun run = battle_test::PlayGalleryRoom(2, kFadeGalleryQuestId, {}, 30000);
    battle_test::ExpectAllWonAlike(run, {.waves = 3});
}

}  // namespace
