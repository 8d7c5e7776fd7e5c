// The enemies' movement pause by reason bits and the nested active-skill pause, whose start and
// end take effect at the end of a physics step, against a recording set of targets.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/enemy/EnemyPauses.h"

namespace {

using Ovani::Battle::EnemyActiveSkillPause;
using Ovani::Battle::EnemyMovePause;
using Ovani::Battle::EnemyPauseBit;

constexpr uint32_t Bit(EnemyPauseBit b) { return static_cast<uint32_t>(b); }

TEST(EnemyMovePause, MovementComesBackOnlyWhenEveryReasonIsGone) {
    EnemyMovePause pause;
    pause.MovePaused(Bit(EnemyPauseBit::Skill));
    pause.MovePaused(Bit(EnemyPauseBit::SpecialShot));
    EXPECT_FALSE(pause.MoveUnPaused(Bit(EnemyPauseBit::Skill)));
    // The manager's own mark goes with any release; the enemies stay paused.
    EXPECT_FALSE(pause.IsMovePaused());
    EXPECT_EQ(pause.gameEffectLayer.bitFlag, Bit(EnemyPauseBit::SpecialShot));
    EXPECT_TRUE(pause.MoveUnPaused(Bit(EnemyPauseBit::SpecialShot)));
    EXPECT_EQ(pause.gameEffectLayer.bitFlag, 0u);
}

struct Targets final : Ovani::Battle::IActiveSkillPauseTargets {
    std::vector<std::string> calls;
    bool playButton = true, ballsPaused = false, lifeStop = false, skillPause = false, movePaused = false;
    void SetInteractablePlayButton(bool on) override { playButton = on; }
    void PlayerControlGuideDragCancel() override { calls.push_back("DragCancel"); }
    void PauseBalls() override { ballsPaused = true; }
    void ResetBallsPaused() override { ballsPaused = false; }
    void SetPlayLifeStop(bool on) override { lifeStop = on; }
    void SetPlayerSkillPause(bool on) override { skillPause = on; }
    void StartDarkenOrLighten3DScene(float start, float end, float, uint32_t bit) override {
        calls.push_back((end < 1.0f ? "Darken(" : "Lighten(") + std::to_string(static_cast<int>(start * 100)) + "," +
                        std::to_string(bit) + ")");
    }
    void ResetDarkenOrLighten3DScene() override { calls.push_back("ResetTone"); }
    // Another performance's event camera, running before the pause asks for it.
    bool cameraBusy = false;
    bool StartLayerSelectiveEventCamera() override {
        if (cameraBusy) return false;
        calls.push_back("EventCamera");
        return true;
    }
    void EndLayerSelectiveEventCamera() override { calls.push_back("EndEventCamera"); }
    void MovePausedAll(uint32_t) override { movePaused = true; }
    void MoveUnPausedAll(uint32_t) override { movePaused = false; }
    // Everything the pause holds.
    bool Held() const { return !playButton && ballsPaused && lifeStop && skillPause && movePaused; }
    bool Free() const { return playButton && !ballsPaused && !lifeStop && !skillPause && !movePaused; }
};

TEST(EnemyActiveSkillPause, NestedStartsHoldPlayUntilTheLastStopAndExit) {
    EnemyActiveSkillPause pause;
    Targets t;
    pause.StartActiveSkillPause(t);
    // The play button goes at once; the rest waits for the end of the physics step.
    EXPECT_FALSE(t.playButton);
    EXPECT_FALSE(t.ballsPaused);
    pause.UpdateActiveSkillPause(t);
    EXPECT_TRUE(t.Held());
    EXPECT_EQ(t.calls, (std::vector<std::string>{"DragCancel", "Darken(100,2)", "EventCamera"}));
    pause.StartActiveSkillPause(t);
    EXPECT_EQ(pause.pauseCountActiveSkill, 2);
    pause.StopActiveSkillPause(t);
    EXPECT_EQ(pause.pauseCountActiveSkill, 1);
    pause.StopActiveSkillPause(t);
    EXPECT_EQ(pause.pauseCountActiveSkill, 0);
    EXPECT_EQ(t.calls.back(), "Lighten(22,2)");
    pause.UpdateActiveSkillPause(t);
    EXPECT_TRUE(t.Held());
    pause.ExitActiveSkillPause();
    EXPECT_TRUE(t.Held());
    pause.UpdateActiveSkillPause(t);
    EXPECT_TRUE(t.Free());
    EXPECT_FALSE(pause.IsActiveSkillPaused);
    // Exit while a pause is still counted does nothing; a stop without a pause does nothing.
    pause.StopActiveSkillPause(t);
    EXPECT_EQ(pause.pauseCountActiveSkill, 0);
}

TEST(EnemyActiveSkillPause, StartStopExitInOneStepTakesEffectThenEndsAtTheNext) {
    EnemyActiveSkillPause pause;
    Targets t;
    pause.StartActiveSkillPause(t);
    pause.StopActiveSkillPause(t);
    pause.ExitActiveSkillPause();
    pause.UpdateActiveSkillPause(t);
    EXPECT_TRUE(t.Held());
    pause.UpdateActiveSkillPause(t);
    EXPECT_TRUE(t.Free());
    EXPECT_FALSE(pause.IsActiveSkillPausedExitRequest);
}

TEST(EnemyActiveSkillPause, ThePlayerChangeEndsAHeldPauseAndDropsAPendingStart) {
    EnemyActiveSkillPause pause;
    Targets t;
    pause.StartActiveSkillPause(t);
    pause.UpdateActiveSkillPause(t);
    pause.ResetActiveSkillPaused(t);
    EXPECT_TRUE(t.Free());
    // Asked for and reset before the step: nothing is held afterwards.
    pause.StartActiveSkillPause(t);
    pause.ResetActiveSkillPaused(t);
    pause.UpdateActiveSkillPause(t);
    EXPECT_TRUE(t.Free());
    EXPECT_FALSE(pause.IsActiveSkillPaused);
}

// The event camera already runs for another performance (a room client hears it overlap the
// attack): the pause holds play as ever but leaves the camera alone, neither asking for it nor
// ending it; the next pause, with the camera free, takes it and ends it.
TEST(EnemyActiveSkillPause, AnEventCameraAnotherPerformanceRunsStaysTheirsToEnd) {
    EnemyActiveSkillPause pause;
    Targets t;
    t.cameraBusy = true;
    pause.StartActiveSkillPause(t);
    pause.UpdateActiveSkillPause(t);
    EXPECT_TRUE(t.Held());
    pause.StopActiveSkillPause(t);
    pause.ExitActiveSkillPause();
    pause.UpdateActiveSkillPause(t);
    EXPECT_TRUE(t.Free());
    EXPECT_EQ(std::count(t.calls.begin(), t.calls.end(), "EventCamera"), 0);
    EXPECT_EQ(std::count(t.calls.begin(), t.calls.end(), "EndEventCamera"), 0);

    t.cameraBusy = false;
    pause.StartActiveSkillPause(t);
    pause.UpdateActiveSkillPause(t);
    pause.StopActiveSkillPause(t);
    pause.ExitActiveSkillPause();
    pause.UpdateActiveSkillPause(t);
    EXPECT_EQ(std::count(t.calls.begin(), t.calls.end(), "EventCamera"), 1);
    EXPECT_EQ(std::count(t.calls.begin(), t.calls.end(), "EndEventCamera"), 1);
}

}  // namespace
