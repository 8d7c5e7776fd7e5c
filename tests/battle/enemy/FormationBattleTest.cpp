// The formations in a battle built the shipping way: a go-back group of two formations and a
// shuffle group of three candidates appear as the wave's formations say, a cleared formation's
// next one comes on after its change time, and the wave clears when both groups are done.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyPositionManager.h"
#include "battle/BattleRoom.h"
#include "battle/flow/AppearFixture.h"
#include "battle/flow/GameStateID.h"
#include "engine/core/Debug.h"
#include "net/room/AppNetworkManager.h"
#include "serialization/MessagePackSerializer.h"

namespace battle_test {
namespace {

using Ovani::GameStateID;
using Ovani::Battle::EnemyBaseController;

class FormationBattle : public ::testing::Test {
protected:
    FormationBattle() : host_(WaveBytes("formations", 50)) {
        battle.Start();
        UseWave(battle, host_);
    }
    std::vector<EnemyBaseController*> Group(int32_t g) {
        std::vector<EnemyBaseController*> out;
        for (const auto& r : battle.standIns->enemies->objects()) {
            auto* e = dynamic_cast<EnemyBaseController*>(r.get());
            if (e && e->groupIndex == g && !e->IsState(Ovani::ObjectState::Dead)) out.push_back(e);
        }
        return out;
    }
    void Kill(EnemyBaseController& e) {
        battle.Do([&] {
            Ovani::AppNetworkManager::Current().EnemyDamage(e, e.life, false, Engine::Vector3(),
                                                            static_cast<int32_t>(Ovani::AttributeID::Red), false, 0, true, true,
                                                            std::nullopt);
        });
    }
    BattleWorld battle;
    OneWaveHost host_;
};

TEST_F(FormationBattle, AGoBackGroupBringsItsNextFormationAndAShuffleGroupShowsOneCandidate) {
    ASSERT_TRUE(StepUntil(battle.world(), [&] { return battle.director->CurrentState() == GameStateID::ServiceShot; }, 400));
    auto& formations = *battle.standIns->positions;
    // Group 0 stands at its first formation with its one enemy; group 1 holds its three
    // candidates, one shown and two waiting off the field.
    ASSERT_EQ(Group(0).size(), 1u);
    EXPECT_EQ(Group(0)[0]->rootIndex, 0);
    const auto candidates = Group(1);
    ASSERT_EQ(candidates.size(), 3u);
    const auto shown = std::count_if(candidates.begin(), candidates.end(), [](auto* e) { return !e->IsVanishing(); });
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(formations.GetEnemyPositonGroup(1)->IsFinish());
    // The two waiting off the field stand at their places scaled to nothing, out of a ball's
    // reach: their first frames leave them so.
    for (auto* e : candidates) {
        SCOPED_TRACE(e->enemyRootDataIndex);
        EXPECT_EQ(e->isHit, !e->IsVanishing());
        if (e->IsVanishing()) {
            EXPECT_TRUE(e->IsDisAppeared());
        }
    }

    battle.ForcePlay();
    Kill(*Group(0)[0]);
    EXPECT_FALSE(battle.director->isWaveClear);
    // After the change time the turn player brings the second formation on.
    ASSERT_TRUE(StepUntil(battle.world(), [&] { return Group(0).size() == 1 && Group(0)[0]->rootIndex == 1; }, 60));
    EXPECT_EQ(formations.GetEnemyPositonGroup(0)->RootIndex(), 1);
    Kill(*Group(0)[0]);
    EXPECT_TRUE(formations.IsDeadGroupIndexes(0));
    EXPECT_FALSE(battle.director->isWaveClear);
    for (auto* e : Group(1)) {
        if (!e->IsVanishing()) Kill(*e);
    }
    EXPECT_TRUE(formations.IsDeadGroupIndexes(1));
    EXPECT_TRUE(battle.director->isWaveClear);
}

// Alice and Bob in `room` on the formations wave, she at her serve and he watching it.
void ToAlicesServe(BattleRoom& room, OneWaveHost& host) {
    room.Start();
    for (size_t i = 0; i < 2; ++i) UseWave(room.battle(i), host);
    ASSERT_TRUE(room.Until(
        [&] {
            return room.battle(0).director->CurrentState() == GameStateID::ServiceShot &&
                   room.battle(1).director->CurrentState() == GameStateID::ServiceShotWait;
        },
        600));
}

// The turn player, in play, brings group 0's enemy down; the room's damage reaches the others.
void BringDownGroupZero(BattleSetup& turnPlayer) {
    turnPlayer.ForcePlay();
    turnPlayer.Do([&] {
        for (const auto& r : turnPlayer.standIns->enemies->objects()) {
            auto* e = dynamic_cast<EnemyBaseController*>(r.get());
            if (!e || e->groupIndex != 0) continue;
            Ovani::AppNetworkManager::Current().EnemyDamage(*e, e->life, false, Engine::Vector3(),
                                                            static_cast<int32_t>(Ovani::AttributeID::Red), false, 0, true, true,
                                                            std::nullopt);
        }
    });
}

// Whether group 0's second formation stands in world `s`.
bool SecondFormationOn(BattleSetup& s) {
    return s.Do([&] {
        for (const auto& r : s.standIns->enemies->objects()) {
            auto* e = dynamic_cast<EnemyBaseController*>(r.get());
            if (e && e->groupIndex == 0 && e->rootIndex == 1) return true;
        }
        return false;
    });
}

// Two clients in a room: both build the same formations from the turn player's creations and
// syncs, show the same candidate, and agree on the groups after the turn player brings the
// second formation on.
TEST(FormationRoom, BothClientsHoldTheSameGroupsThroughAFormationChange) {
    OneWaveHost host(WaveBytes("formations", 50));
    BattleRoom room;
    ASSERT_NO_FATAL_FAILURE(ToAlicesServe(room, host));
    BattleSetup& alice = room.battle(0);
    BattleSetup& bob = room.battle(1);
    auto groups = [](BattleSetup& s) { return s.Do([&] { return s.standIns->positions->GroupsDigest(); }); };
    auto shownOf = [](BattleSetup& s) {
        return s.Do([&] {
            std::vector<int32_t> shown;
            for (const auto& r : s.standIns->enemies->objects()) {
                auto* e = dynamic_cast<EnemyBaseController*>(r.get());
                if (e && e->groupIndex == 1 && !e->IsVanishing()) shown.push_back(e->enemyRootDataIndex);
            }
            return shown;
        });
    };
    EXPECT_EQ(groups(alice), groups(bob));
    ASSERT_EQ(shownOf(alice).size(), 1u);
    EXPECT_EQ(shownOf(alice), shownOf(bob));
    // The turn player brings group 0's enemy down; the room's damage reaches both.
    BringDownGroupZero(alice);
    ASSERT_TRUE(room.Until([&] { return SecondFormationOn(alice) && SecondFormationOn(bob); }, 90));
    room.Frames(3);
    EXPECT_EQ(groups(alice), groups(bob));
    EXPECT_NE(groups(alice).find("g0:1/1/1/"), std::string::npos) << groups(alice);
}

// A turn player whose syncs name what the formations do not hold (a formation past the table, a
// window past the formation, an order shorter than it) has each dropped with a line; the others'
// groups stay as they were.
TEST(FormationRoom, SyncsThatDoNotFitTheFormationsAreDroppedAndChangeNothing) {
    OneWaveHost host(WaveBytes("formations", 50));
    BattleRoom room;
    room.Start();
    for (size_t i = 0; i < 2; ++i) UseWave(room.battle(i), host);
    BattleSetup& alice = room.battle(0);
    BattleSetup& bob = room.battle(1);
    ASSERT_TRUE(room.Until([&] { return bob.director->CurrentState() == GameStateID::ServiceShotWait; }, 600));
    room.Frames(5);
    const std::string before = bob.Do([&] { return bob.standIns->positions->GroupsDigest(); });
    std::vector<Ovani::SyncEnemyPositionGroupParameter> bad(3);
    for (auto& p : bad) p.groupIndex = 1;
    bad[0].rootIndex = 5;
    bad[1].randomAppearIndex = 7;
    bad[2].randomIndices = std::vector<int32_t>{0};
    Engine::LogCapture logs;
    for (const auto& p : bad) {
        alice.Do([&] {
            Ovani::AppNetworkManager::Current().GameEventBinaryInternal(
                static_cast<int>(Ovani::AppNetworkEventCode::SyncEnemyPositionGroup),
                Ovani::MessagePack::MessagePackSerializer::Serialize(p), Ovani::ChannelMessageReceiverGroup::OtherUsers);
        });
        room.Frames(40);  // past the drop log's window, so each drop has its line
    }
    size_t drops = 0;
    for (const auto& e : logs.Entries()) drops += e.message.rfind("[WS] SyncEnemyPositionGroup dropped", 0) == 0;
    EXPECT_EQ(drops, 3u);
    EXPECT_EQ(bob.Do([&] { return bob.standIns->positions->GroupsDigest(); }), before);
}

// The turn player brings group 0's next formation on after its change time (0.5 s, 15 frames),
// counted in the battle's own steps: not in the frames the directors stand held at the turn's end
// barrier, which are as many as the relay is slow. Counted into the wait, they would bring the
// formation back at another point of the battle (among other creations, so under other guids)
// from one run of the same events to the next.
struct FormationReturn {
    // The turn player's frames from the kill to the next formation, leaving out those her director
    // began at the barrier.
    int stepsOutsideBarrier = -1;
    GameStateID stateAtReturn = GameStateID::Invalid;
};

FormationReturn BringBackAcrossTheBarrier(int64_t holdMs) {
    FormationReturn out;
    OneWaveHost host(WaveBytes("formations", 50));
    BattleRoom room;
    ToAlicesServe(room, host);
    BattleSetup& alice = room.battle(0);
    BringDownGroupZero(alice);
    room.rooms().SetRelayDelayMs(holdMs);
    for (size_t i = 0; i < 2; ++i) {
        BattleSetup& s = room.battle(i);
        s.Do([&] { s.director->ChangeState(GameStateID::WaitNextTurn); });
    }
    int steps = 0;
    for (int frame = 0; frame < 300 && !SecondFormationOn(alice); ++frame) {
        // The arrivals go out in the first frames; what follows travels as quickly as ever.
        if (frame == 3) room.rooms().SetRelayDelayMs(0);
        if (alice.director->CurrentState() != GameStateID::WaitNextTurn) ++steps;
        room.Frames(1);
    }
    if (!SecondFormationOn(alice)) return out;
    out.stepsOutsideBarrier = steps;
    out.stateAtReturn = alice.director->CurrentState();
    return out;
}

TEST(FormationRoom, TheNextFormationComesBackAtTheSameStepHoweverLongTheBarrierHolds) {
    const FormationReturn prompt = BringBackAcrossTheBarrier(0);
    ASSERT_GE(prompt.stepsOutsideBarrier, 0) << "the second formation never came on";
    EXPECT_NE(Ovani::GameStateName(prompt.stateAtReturn), Ovani::GameStateName(GameStateID::WaitNextTurn));
    for (const int64_t holdMs : {1000, 3000}) {
        SCOPED_TRACE("the relay " + std::to_string(holdMs) + " ms slow at the barrier");
        const FormationReturn held = BringBackAcrossTheBarrier(holdMs);
        ASSERT_GE(held.stepsOutsideBarrier, 0) << "the second formation never came on";
        EXPECT_EQ(held.stepsOutsideBarrier, prompt.stepsOutsideBarrier);
        EXPECT_EQ(Ovani::GameStateName(held.stateAtReturn), Ovani::GameStateName(prompt.stateAtReturn));
    }
}

}  // namespace
}  // namespace battle_test
