// Two client worlds in one room, each with a loaded battle: the turn player's deck HP, heal and
// score events leave both directors with the same deck HP and score, and the other client's
// attempt to send them is refused.
#include <gtest/gtest.h>

#include "battle/BattleWorld.h"
#include "battle/BattleRoom.h"

namespace {

using battle_test::BattleSetup;
using Ovani::AttributeID;

TEST(DirectorDeckHpRoom, BothWorldsHoldTheSameDeckHpAndScore) {
    battle_test::HarnessBattles w;
    ASSERT_TRUE(w.Start());
    OvaniTest::RoomHarness& room = w.room;
    BattleSetup &a = *w.a, &b = *w.b;
    for (BattleSetup* s : {&a, &b}) {
        s->Do([&] { s->director->deckHp->InitDeckHp(1000); });
    }
    // Alice holds the first slot, so the turn.
    ASSERT_TRUE(a.Do([] { return Ovani::AppNetworkManager::Current().IsMyTurn(); }));
    ASSERT_FALSE(b.Do([] { return Ovani::AppNetworkManager::Current().IsMyTurn(); }));
    a.Do([] {
        auto& net = Ovani::AppNetworkManager::Current();
        net.DecrementDeckHp(100, static_cast<int32_t>(AttributeID::Green), 0, false);
        net.DecrementDeckHp(300, static_cast<int32_t>(AttributeID::None), -1, true);
        net.RecoverDeckHp(10);
        net.AddScore({0, 0, 1}, 0, 250, 40, 0, false);
    });
    // Bob is not the turn player: his sends go nowhere.
    b.Do([] { Ovani::AppNetworkManager::Current().DecrementDeckHp(999, static_cast<int32_t>(AttributeID::None), 0, false); });
    room.Frames(20);
    for (BattleSetup* s : {&a, &b}) {
        s->Do([&] {
            const auto& deck = *s->director->deckHp;
            // 1000 - 120 (resisted) + 100 (10 %), then the stacked 300.
            EXPECT_EQ(deck.DeckHp, 680);
            EXPECT_EQ(deck.Score(), 250);
        });
    }
}

}  // namespace
