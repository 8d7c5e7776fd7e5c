// The union vorch's sub-states with every step finishing a few frames after it starts: in order
// to the ball's return, the wave result instead when the attack cleared the wave, a turn index
// without a cut-in passing its cut-in states, the start refused (the gauge still reset) when the
// ball is not in play.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/flow/UnionVorchPerformance.h"

namespace union_vorch_performance_test {

using namespace Ovani::Battle;
using Sub = UnionVorchPerformance::SubState;

// Every step of the show lasts `framesPerStep` frames; the gauge takes one stop a step per
// player; every call is recorded.
struct Show {
    int framesPerStep = 3, players = 1, frame = 0, started = 0;
    bool hasCutin = true;
    std::vector<std::string> calls;
    std::vector<int32_t> scores;
    void Start(const std::string& name) {
        calls.push_back(name);
        started = frame;
    }
    bool Finished() const { return frame - started >= framesPerStep; }
    int Inputs() const { return std::min((frame - started) / framesPerStep, players); }
};

void Attach(UnionVorchPerformance& p, const std::shared_ptr<Show>& s) {
    auto& h = p.hooks;
    const auto finished = [s] { return s->Finished(); };
    const auto step = [s](const char* name) { return [s, name] { s->Start(name); }; };
    const auto note = [s](const char* name) { return [s, name] { s->calls.push_back(name); }; };
    h.playExplosion = step("explosion");
    h.explosionDone = finished;
    h.triggerBallDone = finished;
    h.startTeamSkillEvent = step("team skill");
    h.teamSkillEventDone = finished;
    h.startBallUp = step("ball up");
    h.ballUpDone = finished;
    h.beginTimingGauge = step("gauge");
    h.gaugeInputs = [s] { return s->Inputs(); };
    h.gaugeComplete = [s] { return s->Inputs() >= s->players; };
    h.gaugeScores = [s]() -> const std::vector<int32_t>& {
        s->scores.assign(static_cast<size_t>(s->players), 100);
        return s->scores;
    };
    h.startCutin = [s] {
        if (!s->hasCutin) return false;
        s->Start("cutin");
        return true;
    };
    h.cutinPlaying = [s] { return !s->Finished(); };
    h.endCutin = note("cutin ended");
    h.startCharacterAttack = step("character attack");
    h.attackStartEffect = finished;
    h.launchAttackBall = step("attack ball");
    h.attackBallDone = finished;
    h.actuateUnionVorchSkill = note("skill");
    h.characterLanded = finished;
    h.openBarrier = step("barrier");
    h.barrierReady = finished;
    h.closeBarrier = note("barrier closed");
    h.sendWaitWaveResult = note("WaitWaveResult");
    h.sendBallReturn = note("BallReturn");
    h.removeBalls = note("remove balls");
}

std::vector<Sub> Perform(UnionVorchPerformance& p, Show& show, bool isMyTurn, int frames = 300) {
    std::vector<Sub> seen{p.subState()};
    for (int i = 0; i < frames && p.subState() != Sub::Exit; ++i) {
        ++show.frame;
        p.Update(1.0f / 30.0f, isMyTurn);
        if (seen.back() != p.subState()) seen.push_back(p.subState());
    }
    return seen;
}

TEST(UnionVorchPerformanceTest, SubStatesEndInTheBallReturn) {
    UnionVorchPerformance p;
    auto show = std::make_shared<Show>();
    show->players = 2;
    Attach(p, show);
    int voiceFrames = 0;
    p.hooks.advanceCutinVoice = [&voiceFrames](float) { ++voiceFrames; };
    p.SetUnionVorchParameter(4);
    ASSERT_TRUE(p.parameter.IsChargeMax());
    ASSERT_TRUE(p.Begin(true, true, 1200, 0, 14, 0.3f));
    EXPECT_EQ(p.parameter.ChargeNumber, 0);
    const auto seen = Perform(p, *show, true);
    EXPECT_EQ(seen, (std::vector<Sub>{Sub::BGToneDown, Sub::BallExplosion, Sub::BGToneUp, Sub::Transition, Sub::MoveBall,
                                      Sub::WaitForGaugeInput, Sub::Cutin, Sub::WaitCutin, Sub::AttackCutin,
                                      Sub::AttackCutinWaitBeginBall, Sub::WaitAttackCutin, Sub::SkillExecute,
                                      Sub::WaitEndSkillExecute, Sub::EndSkillExecute, Sub::Exit}));
    EXPECT_EQ(p.playerCount, 2);
    EXPECT_EQ(p.currentBallLife, 1200);
    EXPECT_EQ(show->calls.back(), "BallReturn");
    // The stage's ball flies up once the stage has risen; the cut-in's end is told once.
    const auto at = [&](const char* c) { return std::find(show->calls.begin(), show->calls.end(), c) - show->calls.begin(); };
    EXPECT_LT(at("team skill"), at("ball up"));
    EXPECT_LT(at("ball up"), at("gauge"));
    EXPECT_EQ(std::count(show->calls.begin(), show->calls.end(), "cutin ended"), 1);
    EXPECT_LT(at("cutin ended"), at("character attack"));
    EXPECT_NE(std::find(show->calls.begin(), show->calls.end(), "remove balls"), show->calls.end());
    // The voice is advanced on every frame the performance runs.
    EXPECT_GT(voiceFrames, 30);
    EXPECT_FALSE(p.Begin(true, true, 0, 0, 0, 0.3f));  // still running until the event leaves the state
    bool exited = false;
    p.hooks.exitShow = [&exited] { exited = true; };
    p.Exit();
    EXPECT_TRUE(exited);
}

// An attack that brings the boss down marks it, and the items go away under the boss's death
// event; an attack that does not leaves both as they were, and the next performance starts
// unmarked.
TEST(UnionVorchPerformanceTest, AnAttackThatKillsTheBossMarksItAndPutsTheItemsAway) {
    UnionVorchPerformance p;
    auto show = std::make_shared<Show>();
    Attach(p, show);
    bool bossDeadEvent = false;
    p.hooks.bossDeadEventActive = [&] { return bossDeadEvent; };
    p.hooks.hideItems = [s = show] { s->calls.push_back("hide items"); };
    // The boss falls as the skill strikes.
    p.hooks.actuateUnionVorchSkill = [&] { bossDeadEvent = true; };
    ASSERT_TRUE(p.Begin(true, true, 800, 0, 0, 0.2f));
    Perform(p, *show, true);
    EXPECT_TRUE(p.isTeamSkillBossDead);
    EXPECT_NE(std::find(show->calls.begin(), show->calls.end(), "hide items"), show->calls.end());
    p.Exit();

    bossDeadEvent = false;
    p.hooks.actuateUnionVorchSkill = [] {};
    show->calls.clear();
    ASSERT_TRUE(p.Begin(true, true, 800, 0, 0, 0.2f));
    EXPECT_FALSE(p.isTeamSkillBossDead);
    Perform(p, *show, true);
    EXPECT_FALSE(p.isTeamSkillBossDead);
    EXPECT_EQ(std::find(show->calls.begin(), show->calls.end(), "hide items"), show->calls.end());
}

TEST(UnionVorchPerformanceTest, ClearedWaveLeadsToTheWaveResultAndOthersSendNothing) {
    for (bool isMyTurn : {true, false}) {
        UnionVorchPerformance p;
        auto show = std::make_shared<Show>();
        show->hasCutin = false;
        Attach(p, show);
        ASSERT_TRUE(p.Begin(true, isMyTurn, 800, 0, 0, 0.2f));
        p.teamSkillGameStateId = Ovani::GameStateID::WaitWaveResult;
        const auto seen = Perform(p, *show, isMyTurn);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), Sub::WaitCutin), 0);  // no cut-in registered
        EXPECT_EQ(std::count(show->calls.begin(), show->calls.end(), "cutin ended"), 0);
        EXPECT_EQ(seen.back(), Sub::Exit);
        const bool sent = std::find(show->calls.begin(), show->calls.end(), "WaitWaveResult") != show->calls.end();
        EXPECT_EQ(sent, isMyTurn);
        EXPECT_EQ(std::count(show->calls.begin(), show->calls.end(), "BallReturn"), 0);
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
