// The formations in a battle built the shipping way: a go-back group of two formations and a
// shuffle group of three candidates appear as the wave's formations say, a cleared formation's
// next one comes on after its change time, and the wave clears when both groups are done.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyPositionManager.h"
#include "battle/BattleRoom.h"
#include "battle/flow/AppearFixture.h"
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

// Two clients in a room: both build the same formations from the turn player's creations and
// syncs, show the same candidate, and agree on the groups after the turn player brings the
// second formation on.
TEST(FormationRoom, BothClientsHoldTheSameGroupsThroughAFormationChange) {
    OneWaveHost host(WaveBytes("formations", 50));
    BattleRoom room;
    room.Start();
    for (size_t i = 0; i < 2; ++i) UseWave(room.battle(i), host);
    BattleSetup& alice = room.battle(0);
    BattleSetup& bob = room.battle(1);
    ASSERT_TRUE(room.Until(
        [&] {
            return alice.director->CurrentState() == GameStateID::ServiceShot &&
                   bob.director->CurrentState() == GameStateID::ServiceShotWait;
        },
        600));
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
    alice.ForcePlay();
    alice.Do([&] {
        for (const auto& r : alice.standIns->enemies->objects()) {
            auto* e = dynamic_cast<EnemyBaseController*>(r.get());
            if (!e || e->groupIndex != 0) continue;
            Ovani::AppNetworkManager::Current().EnemyDamage(*e, e->life, false, Engine::Vector3(),
                                                            static_cast<int32_t>(Ovani::AttributeID::Red), false, 0, true, true,
                                                            std::nullopt);
        }
    });
    auto secondFormation = [](BattleSetup& s) {
        return s.Do([&] {
            for (const auto& r : s.standIns->enemies->objects()) {
                auto* e = dynamic_cast<EnemyBaseController*>(r.get());
                if (e && e->groupIndex == 0 && e->rootIndex == 1) return true;
            }
            return false;
        });
    };
    ASSERT_TRUE(room.Until([&] { return secondFormation(alice) && secondFormation(bob); }, 90));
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

}  // namespace
}  // namespace battle_test
