// The end of a turn in a room of two worlds: the turn player's arrival at the wait for the next
// turn may be the last one the server relays, and what she sends after it, while her battle
// still waits there, runs at once on her client, with the turn hers. The other client passes the
// turn on at that arrival and hears her event only after: it takes it as sent in her turn, as
// her own client ran it, so both keep the same score; a member who never held the turn is still
// refused, there as ever.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/BattleRoom.h"
#include "battle/flow/GameDeckHp.h"
#include "engine/core/Coverage.h"
#include "net/room/AppNetworkManager.h"
#include "serialization/PythonMsgpack.h"

namespace {

using battle_test::BattleSetup;
using Ovani::GameStateID;

int32_t ScoreOf(BattleSetup& s) { return s.director->deckHp->Score(); }

TEST(TurnPassRoom, AnEventSentWhileTheTurnPlayerWaitsForTheNextTurnCountsOnEveryClient) {
    battle_test::HarnessBattles w;
    ASSERT_TRUE(w.Start());
    OvaniTest::RoomHarness& room = w.room;
    BattleSetup &a = *w.a, &b = *w.b;
    w.ToAlicesServe();
    ASSERT_TRUE(a.Do([&] { return Ovani::AppNetworkManager::Of(a.world()).IsMyTurn(); }));
    ASSERT_EQ(ScoreOf(a), ScoreOf(b));
    const int32_t before = ScoreOf(a);
    const int32_t turnBefore = a.director->playerTurnIndex();

    // Bob waits for the next turn first; Alice's arrival then completes the wait on both.
    b.Do([&] { b.director->WaitNextTurn(); });
    room.Frames(4);
    a.Do([&] {
        a.director->WaitNextTurn();
        // Sent while her battle still stands at the wait, before its next update passes it.
        Ovani::AppNetworkManager::Of(a.world()).AddScore({0, 0, 0}, 0, 100, 0, 0, false);
    });
    EXPECT_EQ(ScoreOf(a), before + 100);
    ASSERT_TRUE(room.Until([&] {
        return a.director->playerTurnIndex() != turnBefore && b.director->playerTurnIndex() != turnBefore;
    }, 60));
    room.Frames(10);

    EXPECT_EQ(ScoreOf(a), before + 100);
    EXPECT_EQ(ScoreOf(b), before + 100);
    EXPECT_EQ(a.director->playerTurnIndex(), b.director->playerTurnIndex());

    // The turn is Bob's now. Once Alice has gone on to a barrier of the next turn, nothing she
    // sends is of her turn any more: a score of hers is refused.
    ASSERT_TRUE(room.Until([&] {
        for (const auto& [name, ids] : b.Do([&] { return Ovani::AppNetworkManager::Of(b.world()).waitingStates(); })) {
            if (std::find(ids.begin(), ids.end(), "uA") != ids.end()) return true;
        }
        return false;
    }, 300));
    const int32_t now = ScoreOf(b);
    const auto score = OvaniTest::PythonEncode("[({'Score': 7}, False)]");
    ASSERT_EQ(score.size(), 1u);
    b.Do([&] { Ovani::AppNetworkManager::Of(b.world()).EventExecutor().ExecuteBytes(Ovani::AppNetworkEventCode::AddScore, score[0], "uA"); });
    EXPECT_EQ(ScoreOf(b), now);
}

}  // namespace
