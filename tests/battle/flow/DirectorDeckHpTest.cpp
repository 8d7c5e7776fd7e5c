// The deck HP events of the room reaching the director of a loaded solo battle: damage at the
// turn card's attribute rate (the stand-in quest's cards are Red), heals, stacked damage landing
// with the frames, score, and the combo reset of a next turn.
#include <gtest/gtest.h>

#include "battle/BattleWorld.h"

namespace {

using battle_test::BattleWorld;
using Ovani::AttributeID;

TEST(DirectorDeckHp, RoomEventsChangeTheSharedDeckHpOnTheDirector) {
    BattleWorld battle;
    battle.Start();
    battle.Frames(3);
    battle.ForcePlay();
    battle.Do([&] {
        auto& deck = *battle.director->deckHp;
        deck.InitDeckHp(1000);
        auto& room = Ovani::AppNetworkManager::Current();
        ASSERT_TRUE(room.IsMyTurn());
        room.DecrementDeckHp(100, static_cast<int32_t>(AttributeID::Green), 0, false);  // resisted: x1.2
        EXPECT_EQ(deck.DeckHp, 880);
        room.DecrementDeckHp(100, static_cast<int32_t>(AttributeID::Blue), 0, true);  // stacked, x0.8
        EXPECT_EQ(deck.DeckHp, 880);
        room.RecoverDeckHp(5);  // 5 % of 1000
        EXPECT_EQ(deck.DeckHp, 930);
        battle.director->AddScore(120);
        deck.AddComboCount(3, 30);
    });
    battle.Frames(7);  // the stack lands after 0.2 s
    battle.Do([&] {
        auto& deck = *battle.director->deckHp;
        EXPECT_EQ(deck.DeckHp, 850);
        EXPECT_EQ(deck.Score(), 120);
        EXPECT_EQ(battle.director->DeckHpMax(), 1000);
        battle.director->NextTurn(false);
        EXPECT_EQ(deck.ComboCount(), 0u);
        // The next turn's player, card and count.
        EXPECT_EQ(battle.director->playerTurnIndex(), 1);
        EXPECT_EQ(battle.director->cardIndex(), 1);
        EXPECT_EQ(battle.director->turnIndex, 1u);
        EXPECT_EQ(deck.ComboCountMax(), 3u);
    });
}

}  // namespace
