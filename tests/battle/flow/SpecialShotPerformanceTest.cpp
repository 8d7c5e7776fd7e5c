// The special-shot performance: Start darkens the field to 0.2, the cut-in plays, the field comes
// back to 1 and the turn player's Finish sends every client to PlayWait; a meteor waits in the
// cut-in scene until its bullet is done.
#include <gtest/gtest.h>

#include <vector>

#include "battle/flow/SpecialShotPerformance.h"

namespace {

using namespace Ovani::Battle;

TEST(SpecialShotPerformanceTest, StartToFinishWithTheToneDownAndBack) {
    SpecialShotPerformance p;
    int cutinFrames = 0, finished = 0;
    std::vector<float> tones;
    p.hooks.playCutin = [&] { cutinFrames = 10; };
    p.hooks.cutinPlaying = [&] { return cutinFrames-- > 0; };
    p.hooks.sendPhase = [&](SpecialShotPhase phase) { p.OnPhase(phase); };
    p.hooks.finish = [&] { ++finished; };
    p.OnPhase(SpecialShotPhase::Start);
    EXPECT_TRUE(p.isSpecialShotPerformance());
    EXPECT_TRUE(p.IsSpecialMoveActivated);
    tones.push_back(p.tone());
    for (int i = 0; i < 60 && p.subState() != SpecialShotPerformance::SubState::Exit; ++i) {
        p.Update(1.0f / 30.0f, true);
        tones.push_back(p.tone());
    }
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(p.phase(), SpecialShotPhase::Finish);
    EXPECT_FALSE(p.isSpecialShotPerformance());
    // 1 → 0.2, held through the cut-in, → 1.
    EXPECT_FLOAT_EQ(tones.front(), 1.0f);
    EXPECT_FLOAT_EQ(*std::min_element(tones.begin(), tones.end()), 0.2f);
    EXPECT_FLOAT_EQ(tones.back(), 1.0f);
    const auto low = std::find(tones.begin(), tones.end(), 0.2f);
    EXPECT_TRUE(std::is_sorted(tones.begin(), low, std::greater<>()));
    EXPECT_TRUE(std::is_sorted(std::find(low, tones.end(), 0.2f), tones.end()));
}

TEST(SpecialShotPerformanceTest, AMeteorWaitsInTheCutinUntilItsBulletIsDone) {
    SpecialShotPerformance p;
    int finished = 0;
    p.hooks.finish = [&] { ++finished; };
    p.hooks.sendPhase = [&](SpecialShotPhase phase) { p.OnPhase(phase); };
    p.OnPhase(SpecialShotPhase::WaitStart);
    for (int i = 0; i < 90; ++i) p.Update(1.0f / 30.0f, true);
    EXPECT_EQ(p.phase(), SpecialShotPhase::WaitLoop);
    EXPECT_EQ(p.subState(), SpecialShotPerformance::SubState::CutScene);
    EXPECT_EQ(finished, 0);
    p.OnPhase(SpecialShotPhase::WaitFinish);
    for (int i = 0; i < 30; ++i) p.Update(1.0f / 30.0f, true);
    EXPECT_EQ(finished, 1);

    // Another client goes through the same steps and waits for the turn player's Finish.
    SpecialShotPerformance other;
    other.hooks.finish = [&] { ++finished; };
    other.OnPhase(SpecialShotPhase::Start);
    for (int i = 0; i < 60; ++i) other.Update(1.0f / 30.0f, false);
    EXPECT_TRUE(other.isSpecialShotPerformance());
    other.OnPhase(SpecialShotPhase::Finish);
    EXPECT_EQ(finished, 2);
}

}  // namespace
