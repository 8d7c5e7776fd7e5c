// The clock of a multi-hit: how many periodic blows land and when, when the landing falls due,
// how long the landing waits for the ball, and the linked enemies that only ride along.
#include <gtest/gtest.h>

#include <vector>

#include "battle/enemy/EnemyRandaProgress.h"

namespace {

using Ovani::DamageEffectType;
using Ovani::EnemyRandaProgress;

struct Hits {
    std::vector<int> periodicFrames;
    int firstPeriodic = 0;
    std::vector<int> landingFrames;
    int finishedFrame = -1;
    bool changeNormalBall = false;
};

// Steps frames of `dt` until the multi-hit is over (or a limit).
Hits RunToEnd(EnemyRandaProgress& p, float dt, float disappear, int limit = 2000) {
    Hits run;
    for (int frame = 1; frame <= limit && p.phase != DamageEffectType::None; ++frame) {
        const EnemyRandaProgress::Step s = p.Update(dt, false, disappear);
        EXPECT_TRUE(s.resetDamageTimer);
        if (s.periodicHit) run.periodicFrames.push_back(frame);
        if (s.firstPeriodicHit) ++run.firstPeriodic;
        if (s.landingHit) run.landingFrames.push_back(frame);
        if (s.finished) {
            run.finishedFrame = frame;
            run.changeNormalBall = s.changeNormalBall;
        }
    }
    return run;
}

TEST(EnemyRandaProgress, BlowsLandOnTheIntervalsThenTheLandingThenTheBallVanishes) {
    EnemyRandaProgress p;
    // Five blows 0.25 s apart: the launch lasts 0.25 x 5 + 1.5 = 2.75 s; four periodic blows
    // after the first (sent at the start), the first of them after the ball's delay (0.5 s) and
    // one interval. Frames of 1/8 s keep the sums exact.
    EXPECT_FLOAT_EQ(p.StartLaunch(5, 0.25f, 0.5f), 2.75f);
    const Hits run = RunToEnd(p, 0.125f, 1.0f);
    EXPECT_EQ(run.periodicFrames, (std::vector<int>{6, 8, 10, 12}));
    EXPECT_EQ(run.firstPeriodic, 1);
    // The landing falls due in the launch's last half second, lands once the launch is over, and
    // the ball's vanish (1 s) ends the multi-hit, giving the balls back.
    EXPECT_EQ(run.landingFrames, (std::vector<int>{23}));
    EXPECT_EQ(run.finishedFrame, 31);
    EXPECT_TRUE(run.changeNormalBall);
    EXPECT_EQ(p.phase, DamageEffectType::None);
}

TEST(EnemyRandaProgress, OneBlowHasOnlyTheFirstAndTheLandingHit) {
    EnemyRandaProgress p;
    p.StartLaunch(1, 0.2f, 1.0f);
    const Hits run = RunToEnd(p, 1.0f / 60.0f, 1.0f);
    EXPECT_TRUE(run.periodicFrames.empty());
    EXPECT_EQ(run.landingFrames.size(), 1u);
    EXPECT_GT(run.finishedFrame, 0);
}

TEST(EnemyRandaProgress, ALinkedEnemyRidesAlongWithoutBlowsAndKeepsTheBallsPaused) {
    EnemyRandaProgress hit, linked;
    linked.StartLinked(hit.StartLaunch(3, 0.25f, 1.0f));
    EXPECT_EQ(linked.phase, DamageEffectType::LaunchNoEffect);
    const Hits run = RunToEnd(linked, 0.05f, 1.0f);
    EXPECT_TRUE(run.periodicFrames.empty());
    EXPECT_TRUE(run.landingFrames.empty());
    EXPECT_FALSE(run.changeNormalBall);  // only the hit enemy gives the balls back
    EXPECT_GT(run.finishedFrame, 0);
}

TEST(EnemyRandaProgress, TheLandingWaitsWhileTheEnemyFallsAndOtherPhasesAreTheCharactersOwn) {
    EnemyRandaProgress p;
    p.StartLaunch(1, 0.0f, 0.0f);
    p.Update(2.0f, false, 1.0f);
    ASSERT_EQ(p.phase, DamageEffectType::Landing);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(p.Update(1.0f, true, 1.0f).landingHit);
    EXPECT_TRUE(p.Update(0.1f, false, 1.0f).landingHit);
    EnemyRandaProgress idle;
    EXPECT_FALSE(idle.Update(0.1f, false, 1.0f).resetDamageTimer);
}

}  // namespace
