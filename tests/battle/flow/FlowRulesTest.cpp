// The flow's decisions between two turns, as tables: the heal after a cleared wave, the clear
// timers, the wave-clear pause, where the player change goes on and when it may end, who answers
// the continue question; and the audience's clapping.
#include <gtest/gtest.h>

#include "battle/flow/ClappingHandsController.h"
#include "battle/flow/FlowRules.h"
#include "battle/player/BattleWorld.h"

namespace {

using namespace Ovani::FlowRules;
using Ovani::GameStateID;
using Ovani::WaveClearConditions;

// The heal is the rate in percent of the missing HP, with the fraction dropped. From 999 of 2000
// at rate 50, 1001 is missing, half is 500.5, so 500 is added and 1499 comes out. With 999 of 1000
// the half point is lost and nothing is healed.
TEST(FlowRules, TheWaveResultHealsHalfTheMissingDeckHpTruncated) {
    struct Case {
        int32_t hp, max, rate, healed;
    } cases[] = {{0, 1000, 50, 500}, {999, 1000, 50, 999}, {1000, 1000, 50, 1000}, {999, 2000, 50, 1499},
                 {1999, 2000, 50, 1999}, {1, 3, 50, 2}, {0, 1000, 0, 0}, {250, 1000, 100, 1000},
                 // A large deck: the rate times the missing HP is past the 32-bit range.
                 {0, 2000000000, 50, 1000000000}, {0, 30000000, 100, 30000000}};
    for (const Case& c : cases) EXPECT_EQ(RecoverDeckHp(c.hp, c.max, c.rate), c.healed) << c.hp << "/" << c.max;
}

// The sum is capped at the limit: 2000 on top of limit - 1000 would be 1000 over, so the limit
// itself comes back.
TEST(FlowRules, TheStageClockTakesTheWaveUpToItsLimit) {
    constexpr int32_t limit = 5999999;
    struct Case {
        int32_t wave, stage, stageAfter;
    } cases[] = {{30000, 45000, 75000}, {1, limit, limit}, {2000, limit - 1000, limit}, {0, 0, 0}};
    for (const Case& c : cases) {
        const ClearTimers t = AddWaveToStage(c.wave, c.stage, limit);
        EXPECT_EQ(t.stageClearTimer, c.stageAfter);
        // The wave's time has moved into the stage clock, so it must come back as zero, or the
        // same time could be added twice.
        EXPECT_EQ(t.waveClearTimer, 0);
    }
    // With the flag set the pause is 0.01 despite the 2.5 passed in; without it the given length
    // comes back unchanged.
    EXPECT_FLOAT_EQ(WaitWaveResultPause(true, 2.5f), 0.01f);
    EXPECT_FLOAT_EQ(WaitWaveResultPause(false, 2.5f), 2.5f);
}

// The fifth row has a boss whose warning was not shown, yet the wave is not cleared, so the first
// appearance leads to EnemyAppear. The last row has neither a cleared wave nor a first appearance:
// only there do the trigger signs follow and the enemy groups revive.
TEST(FlowRules, ThePlayerChangeGoesOnToTheAppearanceTheBossWarningOrTheTriggerSigns) {
    struct Case {
        bool waveClear;
        WaveClearConditions condition;
        bool warningShown;
        int32_t boss;
        bool firstAppear;
        GameStateID next;
        bool silkHat, revive;
    } cases[] = {
        {true, WaveClearConditions::AllDead, false, 0, false, GameStateID::EnemyAppear, false, false},
        {true, WaveClearConditions::BossDead, false, 501, false, GameStateID::BossWarning, false, false},
        {true, WaveClearConditions::BossDead, false, 216, false, GameStateID::BossWarning, true, false},
        {true, WaveClearConditions::BossDead, true, 501, false, GameStateID::EnemyAppear, false, false},
        {false, WaveClearConditions::BossDead, false, 501, true, GameStateID::EnemyAppear, false, false},
        {false, WaveClearConditions::AllDead, false, 0, false, GameStateID::EnemyActiveSkillTriggerSign, false, true},
    };
    for (const Case& c : cases) {
        const AfterPlayerChange after = NextAfterPlayerChange(c.waveClear, c.condition, c.warningShown, c.boss, c.firstAppear);
        EXPECT_EQ(after.next, c.next) << c.waveClear << static_cast<int>(c.condition) << c.warningShown << c.firstAppear;
        EXPECT_EQ(after.silkHatOnly, c.silkHat);
        EXPECT_EQ(after.reviveEnemyGroups, c.revive);
    }
}

// Each row after the first flips one input of the passing case, so every condition is shown to
// block the end by itself.
TEST(FlowRules, TheBreakCutWaitsForTheChangeTheWaveDataAndThePendingShotCheck) {
    struct Case {
        bool finished, waveLoaded, checkShot, ends;
    } cases[] = {{true, true, false, true}, {false, true, false, false}, {true, false, false, false},
                 {true, true, true, false}};
    for (const Case& c : cases) EXPECT_EQ(CanEndBreakCut(c.finished, c.waveLoaded, c.checkShot), c.ends);
}

// In solo play the host flag makes no difference to the role. A yes without a click is no answer
// yet, and a waiting guest's click gives None whichever button it was.
TEST(FlowRules, OnlyTheSoloPlayerOrTheHostAnswersTheContinue) {
    struct Case {
        bool multi, host;
        ContinueRole role;
        bool clicked, yes;
        ContinueAnswer answer;
    } cases[] = {
        {false, true, ContinueRole::AskSolo, true, true, ContinueAnswer::ContinueYes},
        {false, false, ContinueRole::AskSolo, true, false, ContinueAnswer::Gameover},
        {false, true, ContinueRole::AskSolo, false, true, ContinueAnswer::None},
        {true, true, ContinueRole::AskRoom, true, true, ContinueAnswer::ContinueYes},
        {true, true, ContinueRole::AskRoom, true, false, ContinueAnswer::Gameover},
        {true, false, ContinueRole::WaitForHost, true, true, ContinueAnswer::None},
        {true, false, ContinueRole::WaitForHost, true, false, ContinueAnswer::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ContinueRoleOf(c.multi, c.host), c.role);
        // The expected role goes in, not the computed one, so a wrong role cannot hide or cause a
        // wrong answer here.
        EXPECT_EQ(AnswerOf(c.role, c.clicked, c.yes), c.answer) << c.multi << c.host << c.clicked << c.yes;
    }
    EXPECT_TRUE(IsItemMoveExit(GameStateID::Turnover));
    EXPECT_FALSE(IsItemMoveExit(GameStateID::Finish));
}

// Runs the clapping controller with its two callbacks replaced: the tempo is read from bpm_ at
// each call, so a test can change it between cases, and each clap's rate is stored in claps_
// instead of being played.
class ClappingTest : public OvaniTest::BattleWorldTest {
protected:
    ClappingTest() {
        clap_ = Make("ClappingHands")->AddComponent<Ovani::ClappingHandsController>();
        clap_->currentBpm = [this] { return bpm_; };
        clap_->playClap = [this](float rate) { claps_.push_back(rate); };
    }
    // Sends the beats at one moment: no frame passes between them, so time moves only through
    // Step.
    void Beat(int n) {
        for (int i = 0; i < n; ++i) clap_->OnTempoEvent(Framework::Sound::CallBackTiming::Beat);
    }
    Ovani::ClappingHandsController* clap_ = nullptr;
    int32_t bpm_ = 120;
    std::vector<float> claps_;
};

TEST_F(ClappingTest, TheAudienceClapsAfterSevenSecondsOnEveryBeatOfSlowMusicOrEverySecondOfFast) {
    struct Case {
        int32_t bpm;
        int32_t beatCount;
        size_t clapsOfFourBeats;
    } cases[] = {{120, 1, 4}, {149, 1, 4}, {150, 2, 2}, {180, 2, 2}};
    for (const Case& c : cases) {
        bpm_ = c.bpm;
        claps_.clear();
        clap_->SetIsActive(true);
        // The delay is bracketed: 209 frames stay just under seven seconds, and the two after the
        // beats make 211, about 7.03 s.
        Step(209);  // 6.97 s at 30 frames a second
        EXPECT_FALSE(clap_->isStart()) << c.bpm;
        Beat(4);  // before the start nothing counts
        Step(2);
        ASSERT_TRUE(clap_->isStart()) << c.bpm;
        EXPECT_EQ(clap_->beatCount(), c.beatCount);
        Beat(4);  // before the first bar nothing counts either
        EXPECT_TRUE(claps_.empty());
        // The first bar opens the counting. Of the four beats after it, a beatCount of 1 claps on
        // all four and a beatCount of 2 on two.
        clap_->OnTempoEvent(Framework::Sound::CallBackTiming::Bar);
        Beat(4);
        EXPECT_EQ(claps_.size(), c.clapsOfFourBeats) << c.bpm;
        // Switching off puts the delay and the wait for a bar back, which the next case relies on.
        clap_->SetIsActive(false);
    }
}

TEST_F(ClappingTest, TheClapsGrowLouderOverThreeSecondsAndAnOffOnRestartsTheDelay) {
    clap_->SetIsActive(true);
    Step(211);
    clap_->OnTempoEvent(Framework::Sound::CallBackTiming::Bar);
    // 45 frames are half of the three-second rise, hence a rate near 0.5; after 90 more, 4.5 s
    // have passed and the rate stays at 1.
    Step(45);  // 1.5 s after the first bar
    Beat(1);
    Step(90);  // past the 3 s
    Beat(1);
    ASSERT_EQ(claps_.size(), 2u);
    EXPECT_NEAR(claps_[0], 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(claps_[1], 1.0f);
    clap_->SetIsActive(false);
    clap_->SetIsActive(true);
    EXPECT_FALSE(clap_->isStart());
    // 100 frames are about 3.3 s. Had the delay kept its earlier time, the clapping would have
    // started by now.
    Step(100);
    EXPECT_FALSE(clap_->isStart());
}

}  // namespace
