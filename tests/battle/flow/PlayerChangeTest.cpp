// The break cut between two turns readies the next one: the stage's change event plays (the
// single-player one, with the background hidden, for a party of one), the next turn player's
// character is set up and placed, the turn's ball waits on the pull floor with that card's ball
// time, the skills that rode on the last ball are dropped, and a pending shot check holds the cut.
// Without a cleared wave the looping enemy groups come back for the trigger signs.
#include <gtest/gtest.h>

#include "battle/standin/FieldObjectStandIns.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleWorld.h"
#include "support/PlayerFakes.h"

namespace {

using Ovani::GameStateID;

std::vector<std::string> Only(const std::vector<std::string>& calls, const std::string& prefix) {
    std::vector<std::string> out;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(out), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
    return out;
}

TEST(PlayerChange, TheBreakCutPlaysTheChangeEventAndReadiesTheNextTurnsBall) {
    struct Case {
        const char* name;
        std::vector<int32_t> characters;  // empty: the four starters
        bool checkShotHeld;
        std::vector<std::string> event;
        size_t appears;
    };
    const Case cases[] = {
        {"four characters", {}, false, {"StartPlayerChangeEvent(false,false)", "EndPlayerChangeEvent()"}, 1},
        {"a party of one",
         {10101},
         false,
         {"StartPlayerChangeEvent(true,false)", "SetVisibleStageBackground(false)", "SetVisibleStageBackground(true)",
          "EndPlayerChangeEvent()"},
         0},
        {"a shot check pending", {}, true, {"StartPlayerChangeEvent(false,false)"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        battle_test::BattleWorld battle;
        auto quest = std::make_shared<OvaniTest::FakeBattleQuestData>();
        quest->characters = c.characters;
        if (!c.characters.empty()) battle.Do([&] { battle.world().Provide<Ovani::Battle::Ports::IBattleQuestData>(quest); });
        battle.standIns->quest->cards[1].ballTime = 15000;
        battle.standIns->changeEvent->eventFrames = 6;
        battle.Start();
        battle.Frames(2);
        Ovani::GameManager& d = *battle.director;
        const size_t appearsBefore = std::count(battle.standIns->players->calls.begin(), battle.standIns->players->calls.end(),
                                                std::string("PlayMyPlayerAppear()"));
        battle.Do([&] {
            battle.balls->DestroyAll();
            d.isFirstEnemyAppear = false;
            d.isFirstSpecialShot = true;
            battle.balls->registers.AddSkill(Ovani::BallSkillParam{28, 0, 7, 0, 701, 2.5f, 0}, 0);  // rode on the last ball
            // A bullet of the last turn, which the host takes off.
            battle.registry->Entry(battle_test::RecordingIDs::Bullet, Ovani::ObjectTypeID::Bullet, {}, {}, 0, std::nullopt);
            d.NextTurn(true);  // the turn passes to player 1 and card 1
            d.isCheckShot = c.checkShotHeld;
        });
        ASSERT_EQ(d.NextState(), GameStateID::PlayerChange);
        battle.Frames(1);
        ASSERT_EQ(d.CurrentState(), GameStateID::PlayerChange);
        EXPECT_FALSE(d.isFirstSpecialShot);
        EXPECT_TRUE(battle.balls->registers.BallSkillDictionary().empty());
        EXPECT_FALSE(battle.standIns->cameras->camerasEnabled);
        const bool left = battle_test::StepUntil(
            battle.world(), [&] { return d.CurrentState() != GameStateID::PlayerChange; }, 60);
        std::vector<std::string> event;
        for (const auto& call : battle.standIns->changeEvent->calls) {
            if (call.find("PlayerChangeEvent(") != std::string::npos || call.rfind("SetVisibleStageBackground", 0) == 0)
                event.push_back(call);
        }
        EXPECT_EQ(event, c.event);
        if (c.checkShotHeld) {
            EXPECT_FALSE(left);
            EXPECT_EQ(battle.balls->Count(), 0u);
            continue;
        }
        ASSERT_TRUE(left);
        // Not the first appearance and no wave cleared: the trigger signs come next.
        EXPECT_EQ(d.CurrentState(), GameStateID::EnemyActiveSkillTriggerSign);
        // The turn player revives the looping groups and loops their roots for the room; the
        // host took the last turn's bullets off; the enemies heard the change end.
        const auto& enemies = *battle.standIns->enemies;
        EXPECT_EQ(enemies.reviveAllGroups, 1);
        EXPECT_EQ(enemies.rootTopLoops, 1);
        EXPECT_EQ(enemies.endPlayerChangeNotices, 1);
        EXPECT_TRUE(battle.standIns->bullets->Lists().empty());
        EXPECT_TRUE(d.isFinishPlayerChange);
        EXPECT_TRUE(battle.standIns->cameras->camerasEnabled);
        EXPECT_TRUE(battle.standIns->ui->mainUiVisible);
        const auto& players = battle.standIns->players->calls;
        // The player manager's change step for the turn player, then the character comes on (or,
        // alone in the battle, just stands).
        EXPECT_EQ(Only(players, "UpdatePlayers"), std::vector<std::string>{"UpdatePlayers(1,false)"});
        EXPECT_EQ(Only(players, "SetCurrentPlayer").back(), "SetCurrentPlayer(1)");
        EXPECT_EQ(players.back(), c.appears ? "MoveMyPlayerToDefaultPosition()" : "PlayMyPlayerWait()");
        EXPECT_EQ(std::count(players.begin(), players.end(), std::string("PlayMyPlayerAppear()")) - appearsBefore, c.appears);
        // One ball, of the turn's card, waiting on the pull floor.
        ASSERT_EQ(battle.balls->Count(), 1u);
        const Ovani::BallBaseController* ball = battle.balls->Balls().front();
        EXPECT_EQ(d.cardIndex(), 1);
        EXPECT_EQ(ball->life(), 15000);
        EXPECT_TRUE(ball->IsState(Ovani::ObjectState::Wait));
        EXPECT_NEAR(ball->position().z, d.pullFloorPosition.z, 1e-2f);
    }
}

}  // namespace
