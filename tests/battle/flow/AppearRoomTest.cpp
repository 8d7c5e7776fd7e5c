// Enemy and item appearance in a room of two worlds: the turn player's appearance builds the same
// enemies and panels on both, both pass the prank's wait on the one pairing event (an empty one
// too) and reach the turn's shot; a pairing event from a member without the turn, or naming an
// enemy or a card that is not there, is refused with a line that says why.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleRoom.h"
#include "battle/flow/AppearFixture.h"
#include "engine/core/Debug.h"
#include "net/room/AppNetworkManager.h"
#include "net/room/AppNetworkSend.h"

namespace battle_test {
namespace {

using Ovani::EnemyPrankState;
using Ovani::GameStateID;
using Ovani::Battle::SealingEnemyStandIn;

Ovani::GameStateEnemyPrank& PrankOf(BattleSetup& s) {
    return dynamic_cast<Ovani::GameStateEnemyPrank&>(s.director->gameStateController->GetGameState(GameStateID::EnemyPrank));
}

class RoomAppear : public ::testing::Test {
protected:
    RoomAppear() : host_(WaveBytes("appear", 47)) {
        room.Start();
        for (size_t i = 0; i < 2; ++i) UseWave(room.battle(i), host_);
    }
    BattleSetup& alice() { return room.battle(0); }
    BattleSetup& bob() { return room.battle(1); }
    bool BothAtTheShot(int maxFrames = 600) {
        return room.Until(
            [&] {
                return alice().director->CurrentState() == GameStateID::ServiceShot &&
                       bob().director->CurrentState() == GameStateID::ServiceShotWait;
            },
            maxFrames);
    }

    BattleRoom room;
    OneWaveHost host_;
};

TEST_F(RoomAppear, BothWorldsEndTheChainWithTheSameEnemiesAndPanels) {
    StateTrace aliceTrace, bobTrace;
    ASSERT_TRUE(room.Until(
        [&] {
            aliceTrace.Note(*alice().director);
            bobTrace.Note(*bob().director);
            return alice().director->CurrentState() == GameStateID::ServiceShot &&
                   bob().director->CurrentState() == GameStateID::ServiceShotWait;
        },
        600));
    const std::vector<GameStateID> chain{GameStateID::EnemyAppear, GameStateID::ItemAppear, GameStateID::EnemyPrank,
                                         GameStateID::TurnAnnounce};
    auto aliceChain = aliceTrace.From(GameStateID::EnemyAppear);
    auto bobChain = bobTrace.From(GameStateID::EnemyAppear);
    ASSERT_GE(aliceChain.size(), 4u);
    ASSERT_GE(bobChain.size(), 4u);
    EXPECT_EQ(std::vector<GameStateID>(aliceChain.begin(), aliceChain.begin() + 4), chain);
    EXPECT_EQ(std::vector<GameStateID>(bobChain.begin(), bobChain.begin() + 4), chain);

    EXPECT_EQ(EnemyTable(alice()).size(), 5u);
    EXPECT_EQ(EnemyTable(alice()), EnemyTable(bob()));
    EXPECT_EQ(PanelTable(alice()).size(), 3u);
    EXPECT_EQ(PanelTable(alice()), PanelTable(bob()));
    EXPECT_EQ(ObjectTable(alice()), ObjectTable(bob()));
    for (BattleSetup* s : {&alice(), &bob()}) {
        int sealed = 0;
        for (const auto& r : s->standIns->enemies->objects()) {
            if (auto* e = dynamic_cast<SealingEnemyStandIn*>(r.get()); e && e->sealedPanel != Engine::Guid()) ++sealed;
        }
        EXPECT_EQ(sealed, 2);
        EXPECT_EQ(PrankOf(*s).completePrank(), 2);
    }
    // Bob is the one not on turn: his appearance exit marked the shot check as done.
    EXPECT_FALSE(bob().director->isFirstEnemyAppear);
    EXPECT_FALSE(alice().director->isFirstEnemyAppear);
}

TEST_F(RoomAppear, AnEmptyPairingCompletesTheWaitOnBothWorlds) {
    // The sealing enemies leave Alice's live list between her check and her pairing: she still
    // sends the (empty) pairing and both reach the shot.
    ASSERT_TRUE(room.Until([&] { return alice().director->CurrentState() == GameStateID::EnemyPrank &&
                                        PrankOf(alice()).enemyPrankState() == EnemyPrankState::ExecutionPrank; },
                           600));
    alice().Do([&] {
        std::vector<SealingEnemyStandIn*> sealers;
        for (const auto& r : alice().standIns->enemies->objects()) {
            if (auto* e = dynamic_cast<SealingEnemyStandIn*>(r.get())) sealers.push_back(e);
        }
        for (auto* e : sealers) alice().standIns->enemies->RemoveList(*e);
    });
    ASSERT_TRUE(BothAtTheShot());
    for (BattleSetup* s : {&alice(), &bob()}) {
        EXPECT_EQ(PrankOf(*s).completePrank(), 2);
        for (const std::string& panel : PanelTable(*s)) EXPECT_EQ(panel.substr(panel.rfind(':') + 1), "-");
    }
}

TEST_F(RoomAppear, PairingsFromAMemberWithoutTheTurnOrOfUnknownEnemiesOrCardsAreRefused) {
    ASSERT_TRUE(BothAtTheShot());
    const auto alicePanels = PanelTable(alice());
    const auto bobPanels = PanelTable(bob());
    Engine::LogCapture logs;
    // Each sealing enemy with the panel the other one sealed: a pairing that would change both.
    std::vector<Ovani::SealedSkillItemPair> swapped;
    bob().Do([&] {
        std::vector<SealingEnemyStandIn*> sealers;
        for (const auto& r : bob().standIns->enemies->objects()) {
            if (auto* e = dynamic_cast<SealingEnemyStandIn*>(r.get())) sealers.push_back(e);
        }
        ASSERT_EQ(sealers.size(), 2u);
        swapped.push_back({sealers[0]->guid(), sealers[1]->sealedCardIndex});
        swapped.push_back({sealers[1]->guid(), sealers[0]->sealedCardIndex});
    });
    auto send = [&](BattleSetup& from, std::vector<Ovani::SealedSkillItemPair> pairs) {
        from.Do([&] {
            Ovani::SealedSkillItemParameter p;
            p.pairList = std::move(pairs);
            Ovani::AppNetworkManager::Current().SendGameEventBinary(Ovani::AppNetworkEventCode::SealedSkillItem, p,
                                                                    Ovani::ChannelMessageReceiverGroup::OtherUsers);
        });
        // The drop log holds back repeats of one code within a second.
        room.Frames(40);
    };
    send(bob(), swapped);
    EXPECT_TRUE(logs.Contains("SealedSkillItem dropped: the sender does not hold the turn"));
    send(alice(), {{Engine::Guid(), swapped[0].skillCardIndex}});
    EXPECT_TRUE(logs.Contains(Engine::LogType::Warning, "SealedSkillItem dropped: no object 00000000-0000-0000-0000-000000000000"));
    send(alice(), {{swapped[0].enemyGuid, 77}});
    EXPECT_TRUE(logs.Contains("SealedSkillItem dropped: no skill panel of card 77"));
    EXPECT_EQ(PanelTable(alice()), alicePanels);
    EXPECT_EQ(PanelTable(bob()), bobPanels);
}

}  // namespace
}  // namespace battle_test
