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
// The enemy skills of the hand's beam, the tail-weakness boss's and the ghost's big attacks.
constexpr int kHandBeamSkill = 38, kTailBigAttackSkill = 26, kGhostBigAttackSkill = 35;

TEST(FadeGallery, EveryBigAttackFiresAndTheQuestIsWonSolo) {
    Engine::LogCapture log;
    battle_test::BattleWorld battle;
    battle_test::UseGalleryQuest(battle, kFadeGalleryQuestId);
    battle.Start();
    int32_t lowestDeck = -1;
    bool pausedOnce = false;
    OvaniClient::BattleDriver driver(battle.world(), battle_test::GalleryScript());
    for (int frame = 0; frame < 30 * 60 * 12 && !driver.IsOver(); ++frame) {
        driver.BeforeFrame();
        battle.Frames(1);
        driver.Observe(frame);
        battle.Do([&] {
            if (auto* enemies = Ovani::Battle::EnemyManager::Of(battle.world())) pausedOnce |= enemies->IsActiveSkillPaused();
        });
        if (battle.director->deckHp) lowestDeck = lowestDeck < 0 ? battle.director->deckHp->DeckHp : std::min(lowestDeck, battle.director->deckHp->DeckHp);
    }
    EXPECT_TRUE(driver.IsWon()) << battle.director->gameWaveController->WaveIndex << " " << Ovani::GameStateName(battle.director->CurrentState());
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

// Every boss of the gallery, the magus's hand among them, lives to its big attack in a room too,
// and each attack runs on both clients.
TEST(FadeGallery, TheWavesPlayAlikeInARoomOfTwoAndEveryBigAttackRunsOnBoth) {
    std::array<size_t, 2> impacts{};
    const battle_test::GalleryRun run = battle_test::PlayGalleryRoom(
        2, kFadeGalleryQuestId, {}, 30000, battle_test::GalleryScript(), [&](battle_test::BattleRoom& room, long long) {
            for (size_t i = 0; i < impacts.size(); ++i) impacts[i] = room.battle(i).standIns->effects->Of(kHandBeamImpact).size();
        });
    ASSERT_NO_FATAL_FAILURE(battle_test::ExpectAllWonAlike(run, {.waves = 3}));
    for (size_t i = 0; i < run.enemySkills.size(); ++i) {
        for (int skill : {kHandBeamSkill, kTailBigAttackSkill, kGhostBigAttackSkill}) {
            EXPECT_TRUE(run.enemySkills[i].count(skill)) << "client " << i << ", skill " << skill;
        }
        EXPECT_GE(impacts[i], 1u) << "client " << i;
    }
    EXPECT_EQ(impacts[1], impacts[0]);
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
// until the turn player, its beam struck and its play over, has waited a while for the watcher at
// the play's end. The watcher then hears the firing, the hit and the play's end together. Its own
// copy of the beam plays out before it joins the play's barrier, the room standing there
// meanwhile (joining at once, its barrier digest showed the hand still charging where the turn
// player's had it waiting again), and, struck while the turn is not its own, sends no hit of
// its own: the deck is struck once for the room, as in a room where nobody is late.
TEST(FadeGallery, AWatcherThatHearsItsBeamLateEndsItBeforeThePlaysBarrierAndTheDeckIsStruckOnce) {
    LastDecks promptDecks;
    const battle_test::GalleryRun prompt = battle_test::PlayGalleryRoom(
        2, kFadeGalleryQuestId, {}, 30000, battle_test::GalleryScript(), [&](battle_test::BattleRoom& room, long long) { promptDecks.Note(room); });
    ASSERT_NO_FATAL_FAILURE(battle_test::ExpectAllWonAlike(prompt, {.waves = 3}));

    enum class Phase { BeforeCharge, Held, Released, Done } phase = Phase::BeforeCharge;
    size_t turn = 0;
    int32_t deckAtTheCharge = 0, deckAtTheRelease = 0;
    int waitedAtThePlaysEnd = 0;
    Ovani::GameStateID waitingIn = Ovani::GameStateID::Play;
    size_t watcherImpacts = 0;
    bool watcherHeldTheTurn = true, roomStoodAtThePlaysEnd = false;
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
            case Phase::Held: {
                // Struck, and standing in one state after the play: waiting for the watcher.
                const Ovani::GameStateID state = room.battle(turn).director->CurrentState();
                const bool inPlay = state == Ovani::GameStateID::Play || state == Ovani::GameStateID::PlayWait;
                waitedAtThePlaysEnd = decks.hp[turn] < deckAtTheCharge && !inPlay && state == waitingIn ? waitedAtThePlaysEnd + 1 : 0;
                waitingIn = state;
                if (waitedAtThePlaysEnd == 10) {
                    deckAtTheRelease = decks.hp[turn];
                    phase = Phase::Released;
                }
                break;
            }
            case Phase::Released:
                // Frame by frame until the watcher's beam strikes: where the turn player stood and
                // whose the turn was then.
                if (room.battle(1 - turn).standIns->effects->Of(kHandBeamImpact).size() > watcherImpacts) {
                    roomStoodAtThePlaysEnd = room.battle(turn).director->CurrentState() == waitingIn;
                    watcherHeldTheTurn = HoldsTheTurn(room, 1 - turn);
                    phase = Phase::Done;
                }
                break;
            case Phase::Done: break;
        }
    };
    const battle_test::GalleryRun run = battle_test::PlayGalleryRoom(2, kFadeGalleryQuestId, {}, 30000, battle_test::GalleryScript(), perFrame);
    // The hold came where it is meant to: the turn player's beam struck during it, its play over.
    ASSERT_EQ(phase, Phase::Done);
    EXPECT_LT(deckAtTheRelease, deckAtTheCharge);
    EXPECT_NE(waitingIn, Ovani::GameStateID::WaitWaveResult) << "the wave was cleared in the beam's play";
    EXPECT_TRUE(roomStoodAtThePlaysEnd) << Ovani::GameStateName(waitingIn);
    EXPECT_FALSE(watcherHeldTheTurn);
    ASSERT_NO_FATAL_FAILURE(battle_test::ExpectAllWonAlike(run, {.waves = 3}));
    EXPECT_EQ(decks.hp[1], decks.hp[0]);
    EXPECT_EQ(decks.hp[0], promptDecks.hp[0]);
    battle_test::GalleryRun both;
    both.digests = {prompt.digests[0], run.digests[0]};
    EXPECT_EQ(battle_test::FirstParting(both), "") << "uA: the prompt room, uB: the held room";
}

}  // namespace
