// The kind gallery's quests on whole battles of the stand-ins: each plays solo through the real
// director to its finish, a test's own choice of waves plays in its order, a room of two passes
// the same barriers with the same digests, and a quest or wave the gallery lacks stops the
// set-up with a clear reason.
#include <gtest/gtest.h>

#include <stdexcept>
#include <tuple>
#include <string>
#include <vector>

#include "GalleryQuests.h"
#include "battle/GalleryQuest.h"
#include "battle/standin/FieldManagerStandIns.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/flow/InGameDataManager.h"

namespace {

using Ovani::GameStateID;

std::string Names(const OvaniClient::BattleDriver& driver) {
    std::string out;
    for (const auto& c : driver.trace()) out += std::string(Ovani::GameStateName(c.state)) + "@" + std::to_string(c.frame) + " ";
    return out;
}

struct SoloGallery {
    explicit SoloGallery(uint32_t quest, std::vector<uint32_t> waves = {}) {
        waveCount = UseGalleryQuest(battle, quest, std::move(waves))->waves.size();
    }
    ~SoloGallery() {
        battle.Do([] { Ovani::Battle::InGameDataManager::Instance().Dispose(); });
    }
    // Plays to the end; the kinds of every enemy that came on, in order of appearance.
    std::vector<int32_t> Play() {
        battle.Start();
        std::vector<int32_t> kinds;
        battle.Do([&] {
            Ovani::Battle::EnemyManager::Of(battle.world())->OnEnemyCreated +=
                [&kinds](const Ovani::Battle::EnemyBaseController& e) { kinds.push_back(static_cast<int32_t>(e.objectID)); };
        });
        OvaniClient::BattleDriver driver(battle.world(), battle_test::GalleryScript());
        // A won battle ends well before this bound, which leaves room for the families' waves.
        battle_test::PlayBattle(battle, driver, 30 * 60 * 30);
        trace = Names(driver);
        won = driver.IsWon();
        wavesCleared = battle.director->gameWaveController->WaveIndex;
        return kinds;
    }

    battle_test::BattleWorld battle;
    std::string trace;
    bool won = false;
    int32_t wavesCleared = 0;
    size_t waveCount = 0;
};

// Every gallery quest, as its families have filled it so far, starts and is won solo; the
// enemy gallery opens with one of each base kind.
TEST(GalleryQuest, EveryGalleryQuestIsWonSolo) {
    for (uint32_t quest : battle_test::kGalleryQuestIds) {
        SCOPED_TRACE("quest " + std::to_string(quest));
        SoloGallery solo(quest);
        const std::vector<int32_t> kinds = solo.Play();
        SCOPED_TRACE(solo.trace);
        EXPECT_TRUE(solo.won);
        EXPECT_EQ(solo.wavesCleared, static_cast<int32_t>(solo.waveCount));
        if (quest == battle_test::kEnemyGalleryQuestId) {
            ASSERT_GE(kinds.size(), 6u);
            EXPECT_EQ(std::vector<int32_t>(kinds.begin(), kinds.begin() + 6), (std::vector<int32_t>{501, 502, 503, 504, 505, 506}));
        }
    }
}

// A test's own line of waves, here the enemy gallery's core wave twice under two of its rows,
// plays in that order to the finish.
TEST(GalleryQuest, AChosenLineOfWavesPlaysInItsOrder) {
    SoloGallery solo(battle_test::kEnemyGalleryQuestId, {90011, 90001});
    const std::vector<int32_t> kinds = solo.Play();
    SCOPED_TRACE(solo.trace);
    EXPECT_TRUE(solo.won);
    EXPECT_EQ(solo.wavesCleared, 2);
    EXPECT_EQ(kinds.size(), 12u);
}

// A bullet gallery's deck goes over the stand-in's four card slots in turn, each card with the
// player skills its master rows give it (card 9501: the cross and twin vertical lasers).
TEST(GalleryQuest, ABulletGalleryDealsItsDeckWithTheCardsOwnSkills) {
    std::vector<uint32_t> deck;
    for (const auto& q : OvaniTest::LoadGalleryQuests()) {
        if (q.id == 9001) deck = q.deck;
    }
    ASSERT_FALSE(deck.empty());
    battle_test::BattleWorld battle;
    UseGalleryQuest(battle, 9001);
    const auto& cards = battle.standIns->quest->cards;
    ASSERT_EQ(cards.size(), 4u);
    for (size_t i = 0; i < cards.size(); ++i) EXPECT_EQ(cards[i].cardId, deck[i % deck.size()]) << "slot " << i;
    std::vector<uint32_t> effects;
    for (const auto& e : cards[0].skillEffects) effects.push_back(e.id);
    if (deck.front() == 9501) {
        EXPECT_EQ(effects, (std::vector<uint32_t>{9201, 9202}));
    }
}

// A special-ball gallery's card keeps its move's critical rate (the companion deck's plasma ball
// strikes critically one time in ten), and the move's record its bullets read gives the same.
TEST(GalleryQuest, ASpecialBallGalleryCardKeepsItsMovesCriticalRate) {
    battle_test::BattleWorld battle;
    UseGalleryQuest(battle, 9021);
    const auto& quest = *battle.standIns->quest;
    ASSERT_EQ(quest.cards[0].cardId, 115001u);
    EXPECT_FLOAT_EQ(quest.SpecialMoveCriticalRateOfCard(0), 0.1f);
    ASSERT_TRUE(quest.cards[0].specialMove.has_value());
    const auto move = quest.SpecialMoveEffectOf(*quest.cards[0].specialMove);
    ASSERT_TRUE(move.has_value());
    EXPECT_EQ(move->criticalRate, 100);
}

TEST(GalleryQuest, AQuestOrWaveTheGalleryLacksStopsTheSetUp) {
    for (const auto& [quest, waves, reason] : std::vector<std::tuple<uint32_t, std::vector<uint32_t>, std::string>>{
             {9099, {}, "the gallery quest 9099 has a line of waves"},
             {9000, {90001, 99999}, "the gallery's wave 99999 has a row"}}) {
        battle_test::BattleWorld battle;
        try {
            UseGalleryQuest(battle, quest, waves);
            ADD_FAILURE() << "quest " << quest << " set up";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
        }
    }
}

// The enemy gallery in a room of two: both clients pass the same barriers with the same digests
// and win.
TEST(GalleryQuest, TheEnemyGalleryPlaysAlikeInARoomOfTwo) {
    // Every family's waves: a few minutes of play.
    const battle_test::GalleryRun run = battle_test::PlayGalleryRoom(2, battle_test::kEnemyGalleryQuestId, {}, 30 * 60 * 30);
    // Won: as many waves cleared as the families have given the quest so far, on both alike.
    const int32_t waveCount = static_cast<int32_t>(SoloGallery(battle_test::kEnemyGalleryQuestId).waveCount);
    battle_test::ExpectAllWonAlike(run, {.waves = waveCount, .minBarriers = 3});
}

}  // namespace
