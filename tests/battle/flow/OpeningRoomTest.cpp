// The opening and the turn announcement in a room of two: both clients pass the barriers of
// Wait and of Start together and reach the first appearance in the same frame with the wave's
// clock and turns of the room, and each shows whose turn it is with its own count of turns
// until its player is on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "battle/BattleRoom.h"
#include "battle/ui/InGameUIStampListController.h"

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

// The stamp list as the battle screen builds it: a page for the slot each client holds; a stamp
// Bob taps reaches both clients through the room and pops up at Bob's anchor on each.
TEST(OpeningRoom, AStampOneClientSendsPopsUpOnBothAtItsSendersSlot) {
    BattleRoom room;
    room.Start();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    BattleSetup& alice = room.battle(0);
    BattleSetup& bob = room.battle(1);
    ASSERT_TRUE(room.Until([&] { return alice.standIns->ui->initialized && bob.standIns->ui->initialized; }));
    auto screen = [](BattleSetup& s) -> Ovani::Battle::BattleStampScreen& {
        return s.standIns->world.Get<Ovani::Battle::BattleStampScreen>();
    };
    ASSERT_TRUE(screen(bob).list && screen(bob).button);
    auto& bobList = *screen(bob).list;
    ASSERT_EQ(bobList.maxPage(), 1) << "Bob holds one slot of the two";
    ASSERT_TRUE(room.Until([&] { return screen(bob).button->sceneObject()->activeSelf(); }))
        << "a room battle shows the stamp button";
    {
        Engine::World::Scope scope(bob.standIns->world);  // a tap is handled in its client's frame
        screen(bob).button->onClick.Invoke();
        EXPECT_TRUE(bobList.isViewStampList());
        bobList.pages()[0]->stampSelectItemViewArray[4]->onClick.Invoke();
        EXPECT_FALSE(bobList.isViewStampList());
    }
    ASSERT_TRUE(room.Until([&] {
        for (BattleSetup* s : {&alice, &bob}) {
            const auto& calls = s->standIns->ui->calls;
            if (std::count(calls.begin(), calls.end(), "CreatePopupStamp(1004)") != 1) return false;
        }
        return true;
    }, 30)) << "slot 1, stamp 4, on every client, the sender included";
    for (BattleSetup* s : {&alice, &bob}) {
        const auto& popups = screen(*s).list->popupControllers();
        ASSERT_EQ(popups.size(), 4u);
        EXPECT_TRUE(popups[1]->IsShowing());
        EXPECT_FALSE(popups[0]->IsShowing());
    }
    EXPECT_TRUE(room.Until([&] { return !screen(alice).list->popupControllers()[1]->IsShowing() &&
                                        !screen(bob).list->popupControllers()[1]->IsShowing(); }, 90))
        << "gone after its one play";
}

}  // namespace
}  // namespace battle_test
