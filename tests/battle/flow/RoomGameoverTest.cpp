// A room's battle given up: once every member is in Gameover the game is over, so the host
// leaving the room then (as every member does after its game over) is no lost room: the other
// is shown no dialog and its battle is not paused to be restarted solo.
#include <gtest/gtest.h>

#include "battle/BattleRoom.h"
#include "battle/BattleWorld.h"
#include "battle/flow/GameStatesContinue.h"

namespace {

using battle_test::BattleSetup;
using Ovani::GameStateID;

Engine::Task<bool> Retired() { co_return true; }

TEST(RoomGameover, TheHostLeavingAfterTheGameOverLosesTheOtherNoRoom) {
    battle_test::HarnessBattles w;
    ASSERT_TRUE(w.Start());
    OvaniTest::RoomHarness& room = w.room;
    BattleSetup &a = *w.a, &b = *w.b;
    w.LoadMasterAndDeck(1000);
    a.standIns->ui->continueAnswers = {false};  // Alice hosts: she is asked
    for (BattleSetup* s : {&a, &b}) {
        s->Do([&] {
            Engine::World::Current().Get<Ovani::BattleFlowServices>().retireGame = Retired;
            s->director->deckHp->DeckHp = 0;
            s->director->Turnover();
        });
    }
    for (int i = 0; i < 300 && (a.director->CurrentState() != GameStateID::Gameover ||
                                b.director->CurrentState() != GameStateID::Gameover); ++i) {
        room.Frames(1);
    }
    ASSERT_EQ(a.director->CurrentState(), GameStateID::Gameover);
    ASSERT_EQ(b.director->CurrentState(), GameStateID::Gameover);
    room.Frames(5);
    room.A().Do([&] { room.A().room->Disconnect(); });
    room.Frames(40);
    EXPECT_TRUE(room.B().fakes.dialogs->dialogs.empty()) << room.B().fakes.dialogs->last();
    EXPECT_EQ(b.director->CurrentState(), GameStateID::Gameover);
}

}  // namespace
