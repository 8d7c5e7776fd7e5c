// The opening and the turn announcement in a room of two: both clients pass the barriers of
// Wait and of Start together and reach the first appearance in the same frame with the wave's
// clock and turns of the room, and each shows whose turn it is with its own count of turns
// until its player is on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "battle/BattleRoom.h"

namespace battle_test {
namespace {

using Ovani::GameStateID;

TEST(OpeningRoom, BothClientsOpenTogetherAndAnnounceTheTurnEachFromItsSide) {
    BattleRoom room;
    room.Start();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    BattleSetup& alice = room.battle(0);
    BattleSetup& bob = room.battle(1);
    // Bob's opening is slower: the barrier of Start holds Alice until he is there too.
    bob.standIns->ui->transitionFrames = 12;
    // The clock is the turn player's (Alice) and the turns the host's (Alice): Bob's own differ.
    alice.director->waveClearTimer = 1234;
    alice.director->remainingTurnBefore = 7;
    bob.director->waveClearTimer = 55;
    bob.director->remainingTurnBefore = 3;
    int aliceFirst = -1, bobFirst = -1;
    for (int frame = 0; frame < 400 && (aliceFirst < 0 || bobFirst < 0); ++frame) {
        room.Frames(1);
        if (aliceFirst < 0 && alice.director->CurrentState() == GameStateID::EnemyAppear) aliceFirst = frame;
        if (bobFirst < 0 && bob.director->CurrentState() == GameStateID::EnemyAppear) bobFirst = frame;
    }
    ASSERT_GE(aliceFirst, 0);
    EXPECT_LE(std::abs(aliceFirst - bobFirst), 1);
    // The turn's ball: made once, by the turn player's client, and built on both.
    room.Frames(10);
    for (BattleSetup* s : {&alice, &bob}) {
        EXPECT_EQ(s->director->waveClearTimer, 1234);
        EXPECT_EQ(s->director->remainingTurn(), 7);
        EXPECT_TRUE(s->director->isDispOpening);
        EXPECT_EQ(s->balls->Count(), 1u);
        const auto& players = s->standIns->players->calls;
        EXPECT_EQ(std::count(players.begin(), players.end(), "PlayMyPlayerAppear()"), 1);
        const auto& ui = s->standIns->ui->calls;
        EXPECT_EQ(std::count(ui.begin(), ui.end(), "SetVisibleStampListButton(true)"), 1);
    }

    // The turn announcement at the end of the first appearance: Alice is on (0 turns to go), Bob
    // is next (1).
    ASSERT_TRUE(room.Until([&] {
        return alice.director->CurrentState() == GameStateID::ServiceShot &&
               bob.director->CurrentState() == GameStateID::ServiceShotWait;
    }));
    const auto& aliceUi = alice.standIns->ui->calls;
    const auto& bobUi = bob.standIns->ui->calls;
    EXPECT_EQ(std::count(aliceUi.begin(), aliceUi.end(), "ShowTurnOrderPanel(Alice,0,0)"), 1);
    EXPECT_EQ(std::count(bobUi.begin(), bobUi.end(), "ShowTurnOrderPanel(Alice,0,1)"), 1);
}

}  // namespace
}  // namespace battle_test
