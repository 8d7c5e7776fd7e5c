// The room's catalogue plays its sounds as the battle plays its own: a world set up the shipping
// way hears them through the battle's sound, with no fake of the room's sound port.
#include <gtest/gtest.h>

#include "battle/BattleRoom.h"
#include "battle/BattleWorld.h"
#include "battle/field/FieldIds.h"
#include "battle/standin/BattleSoundRecorder.h"

namespace {

using battle_test::BattleSetup;
using Ovani::GameStateID;

// Alice serves and releases a shot; Bob's client, which runs her release from the room's event,
// plays the release's sound (the event names it), once.
TEST(RoomSound, TheOtherClientHearsTheTurnPlayersRelease) {
    battle_test::HarnessBattles w;
    ASSERT_TRUE(w.Start());
    BattleSetup &a = *w.a, &b = *w.b;
    auto heard = b.Do([&] { return Ovani::Battle::BattleSoundRecorder::ProvideTo(b.world()); });
    w.ToAlicesServe({.life = 3000, .settleFrames = 2, .hintFrames = 25});
    ASSERT_EQ(b.director->CurrentState(), GameStateID::ServiceShotWait);
    heard->calls.clear();
    battle_test::ReleaseShot(a);
    ASSERT_TRUE(w.room.Until([&] { return b.director->CurrentState() == GameStateID::Play; }, 150));
    EXPECT_EQ(heard->Count("SE(20004)"), 1) << "Bob heard: " << ::testing::PrintToString(heard->calls);
}

}  // namespace
