// The special-shot gauge recovers in Play by the turn player's measure. In a room of two where the
// watcher enters Play well after the turn player (its relays are held back while the shot goes
// out, and come promptly again before the ball ends), the watcher is in Play for fewer frames,
// yet both gauges gain the same charge, about 100 per second of the turn player's play, and the
// two clients' digests agree at every barrier after it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleRoom.h"
#include "battle/BattleWorld.h"
#include "battle/standin/BattleSoundRecorder.h"
#include "battle/field/FieldIds.h"
#include "battle/flow/BattleDigest.h"

namespace {

using battle_test::BattleSetup;
using Framework::Touch::TouchGesture;
using Ovani::GameStateID;
using Ovani::Battle::BattleDigestRecorder;

using battle_test::Aim;

using battle_test::Digests;

TEST(SpecialShotGaugeRoom, BothClientsRecoverTheSameChargeWhateverFrameTheyEnterPlay) {
    battle_test::HarnessBattles w;
    ASSERT_TRUE(w.Start());
    OvaniTest::RoomHarness& room = w.room;
    BattleSetup &a = *w.a, &b = *w.b;
    w.LoadMasterAndDeck(1000);
    for (BattleSetup* s : {&a, &b}) {
        s->Do([&] {
            // The slope brings the served ball back past the player, where it ends.
            s->balls->addForce = Engine::Vector3(0, 0, 6);
            BattleDigestRecorder::Install(s->world());
        });
    }
    w.ToAlicesServe({.at = {0, 0, 0}, .life = 3000});
    ASSERT_EQ(a.director->CurrentState(), GameStateID::ServiceShot);
    ASSERT_EQ(b.director->CurrentState(), GameStateID::ServiceShotWait);
    for (BattleSetup* s : {&a, &b}) EXPECT_EQ(s->director->specialShotParameter.ChargeNumber, 0);

    room.rooms().SetRelayDelayMs(300);
    Aim(a, TouchGesture::Began, 540, 900);
    Aim(a, TouchGesture::Drag, 540, 700);
    Aim(a, TouchGesture::Tap, 540, 700);
    int playFrames[2] = {0, 0};
    bool prompt = false;
    ASSERT_TRUE(room.Until(
        [&] {
            BattleSetup* both[2] = {&a, &b};
            for (int i = 0; i < 2; ++i) {
                if (both[i]->director->CurrentState() == GameStateID::Play) ++playFrames[i];
            }
            // Once Alice has played a while, the relays come promptly again.
            if (!prompt && playFrames[0] == 5) {
                room.rooms().SetRelayDelayMs(0);
                prompt = true;
            }
            return playFrames[0] > 0 && playFrames[1] > 0 && a.director->CurrentState() == GameStateID::WaitItemNextPosition &&
                   b.director->CurrentState() == GameStateID::WaitItemNextPosition;
        },
        400));
    // Bob entered Play several frames after Alice and left it with her: a gauge filled by each
    // client's own frames would differ by those frames' charge.
    EXPECT_GE(playFrames[0] - playFrames[1], 4);

    // The item move, the enemy turn and the turn's end, each behind its barrier.
    ASSERT_TRUE(room.Until(
        [&] {
            return a.director->CurrentState() == GameStateID::PlayerChange && b.director->CurrentState() == GameStateID::PlayerChange;
        },
        300));

    const int32_t charge = a.director->specialShotParameter.ChargeNumber;
    EXPECT_EQ(b.director->specialShotParameter.ChargeNumber, charge);
    // The harness's frames are 50 ms.
    EXPECT_NEAR(charge, 100.0 * playFrames[0] * OvaniTest::RoomHarness::kFrameMs / 1000.0, 4.0);
    const std::vector<std::string> digests = Digests(a);
    ASSERT_FALSE(digests.empty());
    EXPECT_EQ(Digests(b), digests);
    // The barriers after Play carry the recovered charge.
    EXPECT_NE(digests.back().find("special=" + std::to_string(charge) + " "), std::string::npos) << digests.back();
}

// The gauge's full sound plays once, as the charge reaches the top; more charge, or charge while
// full, plays nothing, and it plays again only after the gauge has been spent.
TEST(SpecialShotGauge, TheFullSoundPlaysOnceAsTheGaugeFills) {
    battle_test::BattleWorld battle;
    battle.Start();
    battle.Frames(3);
    std::shared_ptr<Ovani::Battle::BattleSoundRecorder> sound;
    battle.Do([&] { sound = Ovani::Battle::BattleSoundRecorder::ProvideTo(Engine::World::Current()); });
    auto& gauge = battle.director->specialShotParameter;
    const int32_t max = gauge.ChargeMaxNumber;
    battle.Do([&] {
        battle.director->RecvAddChargeValue(Ovani::AttributeID::Red, max - 1);
        battle.director->RecvAddChargeValue(Ovani::AttributeID::Red, 5);
        battle.director->RecvAddChargeValue(Ovani::AttributeID::Red, 5);
    });
    EXPECT_EQ(sound->Count("SE(70010)"), 1);
    battle.Do([&] {
        gauge.Del(gauge.GaugeChargeMaxNumber);
        battle.director->RecvAddChargeValue(Ovani::AttributeID::Red, max);
    });
    EXPECT_EQ(sound->Count("SE(70010)"), 2);
    EXPECT_EQ(gauge.ChargeNumber, max);
}

}  // namespace
