// The fade family's gallery waves (the magus hand alone, the tail-weakness boss, the ghost)
// through the real director and the scripted player: each boss's charge runs out, its big attack
// goes through the room's enemy-turn action to its actuator, darkens the field, strikes the deck
// HP and gives the field back; the quest is won solo, and a room of two passes the same barriers
// with the same digests, its watcher held back too.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "battle/GalleryQuest.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyMagus.h"
#include "battle/flow/InGameDataManager.h"
#include "battle/standin/BattleStandIns.h"
#include "engine/core/Debug.h"
#include "net/room/AppNetworkManager.h"

namespace {

constexpr uint32_t kFadeGalleryQuestId = 9012;
// The impact of the magus hand's beam, made as the beam strikes the deck.
constexpr auto kHandBeamImpact = Ovani::EffectID(193);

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
        EXPECT_FALSE(battle.standIns->effects->Of(kHandBeamImpact).empty());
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

// The deck HP of each client, as the last frame left it.
struct LastDecks {
    std::array<int32_t, 2> hp{-1, -1};
    void Note(battle_test::BattleRoom& room) {
        for (size_t i = 0; i < hp.size(); ++i) hp[i] = room.battle(i).director->deckHp->DeckHp;
    }
};

bool HoldsTheTurn(battle_test::BattleRoom& room, size_t client) {
    return room.client(client).Do([&] { return Ovani::AppNetworkManager::Of(room.client(client).world).IsMyTurn(); });
}

bool AHandCharges(battle_test::BattleSetup& s) {
    for (auto* hand : battle_test::EnemiesOf<Ovani::Battle::EnemyMagusHandController>(s.world())) {
        if (hand->IsState(Ovani::ObjectState::Event)) return true;
    }
    return false;
}

// The watcher sits out, as a stalled client does, from the hand's charge in the turn player's play
// until the turn player, its beam struck and the wave cleared by its balls, has waited at the
// wave's end a while. The watcher then hears the firing, the hit, the clear and the wave's
// departures together: its own copy of the beam still plays as it takes the turn, or leaves with
// its hand. The deck is struck once for the room all the same, as in a room where nobody is late (asked at the beam's
// strike who held the turn, the watcher took itself for the sender and struck it again: a deck of
// 945 at the next barrier where the prompt room's is 970).
TEST(FadeGallery, AWatcherThatTakesTheTurnBeforeItsBeamStrikesLeavesTheDeckStruckOnce) {
    LastDecks promptDecks;
    const battle_test::GalleryRun prompt = battle_test::PlayGalleryRoom(
        2, kFadeGalleryQuestId, {}, 30000, battle_test::GalleryScript(), [&](battle_test::BattleRoom& room, long long) { promptDecks.Note(room); });
    ASSERT_NO_FATAL_FAILURE(battle_test::ExpectAllWonAlike(prompt, {.waves = 3}));

    enum class Phase { BeforeCharge, Held, Released, Done } phase = Phase::BeforeCharge;
    size_t turn = 0;
    int32_t deckAtTheCharge = 0, deckAtTheClear = 0;
    int waitedAtTheClear = 0;
    size_t watcherImpacts = 0;
    bool watcherHeldTheTurn = false, turnPassedBeforeTheStrike = false, beamLeftWithItsHand = false;
    LastDecks decks;
    const auto perFrame = [&](battle_test::BattleRoom& room, long long) {
        decks.Note(room);
        switch (phase) {
            case Phase::BeforeCharge:
                for (size_t i = 0; i < 2; ++i) {
                    if (!HoldsTheTurn(room, i) || !AHandCharges(room.battle(i))) continue;
                    turn = i;
                    deckAtTheCharge = decks.hp[i];
                    watcherImpacts = room.battle(1 - i).standIns->effects->Of(kHandBeamImpact).size();
                    phase = Phase::Held;
                    room.held = [&phase, watcher = 1 - i](size_t client, long long) { return phase == Phase::Held && client == watcher; };
                    break;
                }
                break;
            case Phase::Held:
                if (room.battle(turn).director->CurrentState() == Ovani::GameStateID::WaitWaveResult && ++waitedAtTheClear == 10) {
                    deckAtTheClear = decks.hp[turn];
                    phase = Phase::Released;
                }
                break;
            case Phase::Released:
                // Frame by frame until the watcher's beam strikes: whether the turn was its own
                // by the frame before.
                if (room.battle(1 - turn).standIns->effects->Of(kHandBeamImpact).size() > watcherImpacts) {
                    turnPassedBeforeTheStrike = watcherHeldTheTurn;
                    phase = Phase::Done;
                } else if (battle_test::EnemiesOf<Ovani::Battle::EnemyMagusHandController>(room.battle(1 - turn).world()).empty()) {
                    // The wave's departures, heard with the clear, took the hand and its beam away.
                    beamLeftWithItsHand = true;
                    phase = Phase::Done;
                }
                watcherHeldTheTurn = HoldsTheTurn(room, 1 - turn);
                break;
            case Phase::Done: break;
        }
    };
    const battle_test::GalleryRun run = battle_test::PlayGalleryRoom(2, kFadeGalleryQuestId, {}, 30000, battle_test::GalleryScript(), perFrame);
    // The hold came where it is meant to: the turn player's beam struck during it, and the
    // watcher's own beam either struck after the turn had passed to it or left with its hand.
    ASSERT_EQ(phase, Phase::Done);
    EXPECT_LT(deckAtTheClear, deckAtTheCharge);
    EXPECT_TRUE(turnPassedBeforeTheStrike || beamLeftWithItsHand);
    ASSERT_NO_FATAL_FAILURE(battle_test::ExpectAllWonAlike(run, {.waves = 3}));
    EXPECT_EQ(decks.hp[1], decks.hp[0]);
    EXPECT_EQ(decks.hp[0], promptDecks.hp[0]);
    battle_test::GalleryRun both;
    both.digests = {prompt.digests[0], run.digests[0]};
    EXPECT_EQ(battle_test::FirstParting(both), "") << "uA: the prompt room, uB: the held room";
}

}  // namespace
