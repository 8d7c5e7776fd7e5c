// The union vorch with the team-skill stand-ins: the sub-states in order to the ball's return,
// the wave result instead when the attack cleared the wave, a turn index without a cut-in passing
// its cut-in states, the start refused (the gauge still reset) when the ball is not in play.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/flow/UnionVorchPerformance.h"
#include "battle/standin/TeamSkillStandIn.h"

namespace {

using namespace Ovani::Battle;
using Sub = UnionVorchPerformance::SubState;

std::vector<Sub> Perform(UnionVorchPerformance& p, TeamSkillStandIn& show, bool isMyTurn, int frames = 300) {
    std::vector<Sub> seen{p.subState()};
    for (int i = 0; i < frames && p.subState() != Sub::Exit; ++i) {
        show.Frame();
        p.Update(1.0f / 30.0f, isMyTurn);
        if (seen.back() != p.subState()) seen.push_back(p.subState());
    }
    return seen;
}

TEST(UnionVorchPerformanceTest, SubStatesEndInTheBallReturn) {
    UnionVorchPerformance p;
    TeamSkillStandIn show;
    show.players = 2;
    AttachTeamSkillStandIn(p, show);
    p.SetUnionVorchParameter(4);
    ASSERT_TRUE(p.parameter.IsChargeMax());
    ASSERT_TRUE(p.Begin(true, true, 1200, 0, 14, 0.3f));
    EXPECT_EQ(p.parameter.ChargeNumber, 0);
    const auto seen = Perform(p, show, true);
    EXPECT_EQ(seen, (std::vector<Sub>{Sub::BGToneDown, Sub::BallExplosion, Sub::BGToneUp, Sub::Transition, Sub::MoveBall,
                                      Sub::WaitForGaugeInput, Sub::Cutin, Sub::WaitCutin, Sub::AttackCutin,
                                      Sub::AttackCutinWaitBeginBall, Sub::WaitAttackCutin, Sub::SkillExecute,
                                      Sub::WaitEndSkillExecute, Sub::EndSkillExecute, Sub::Exit}));
    EXPECT_EQ(p.playerCount, 2);
    EXPECT_EQ(p.currentBallLife, 1200);
    EXPECT_EQ(show.calls.back(), "BallReturn");
    EXPECT_NE(std::find(show.calls.begin(), show.calls.end(), "remove balls"), show.calls.end());
    EXPECT_FALSE(p.Begin(true, true, 0, 0, 0, 0.3f));  // still running until the event leaves the state
}

TEST(UnionVorchPerformanceTest, ClearedWaveLeadsToTheWaveResultAndOthersSendNothing) {
    for (bool isMyTurn : {true, false}) {
        UnionVorchPerformance p;
        TeamSkillStandIn show;
        show.hasCutin = false;
        AttachTeamSkillStandIn(p, show);
        ASSERT_TRUE(p.Begin(true, isMyTurn, 800, 0, 0, 0.2f));
        p.teamSkillGameStateId = Ovani::GameStateID::WaitWaveResult;
        const auto seen = Perform(p, show, isMyTurn);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), Sub::WaitCutin), 0);  // no cut-in registered
        EXPECT_EQ(seen.back(), Sub::Exit);
        const bool sent = std::find(show.calls.begin(), show.calls.end(), "WaitWaveResult") != show.calls.end();
        EXPECT_EQ(sent, isMyTurn);
        EXPECT_EQ(std::count(show.calls.begin(), show.calls.end(), "BallReturn"), 0);
        if (!isMyTurn) {
            EXPECT_EQ(p.currentBallLife, 0);  // the saved values exist only on the turn player
        }
    }

    UnionVorchPerformance idle;
    idle.SetUnionVorchParameter(3);
    EXPECT_FALSE(idle.Begin(false, true, 1, 0, 0, 0.2f));
    EXPECT_EQ(idle.parameter.ChargeNumber, 0);
    EXPECT_FALSE(idle.running());
}

}  // namespace
