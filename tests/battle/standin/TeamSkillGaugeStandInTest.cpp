// The scripted timing gauge: the angle of each scripted score scores it again, a solo gauge stops
// on its own pace, and stops that are not the next member's, off the dial or without a gauge are
// refused.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "battle/standin/TeamSkillGaugeStandIn.h"

namespace team_skill_gauge_test {

using Ovani::TimingJudge;
using Ovani::Battle::TeamSkillGaugeStandIn;

TEST(TeamSkillGaugeStandIn, EveryScoreHasAnAngleThatScoresIt) {
    // Turns each whole score into an angle and back, so a scripted score comes out of the gauge
    // unchanged. The negated angle has to score the same: the dial is symmetric about 0.
    for (int32_t score = 50; score <= 100; ++score) {
        EXPECT_EQ(TeamSkillGaugeStandIn::GetScore(TeamSkillGaugeStandIn::PositionOf(score)), score) << score;
        EXPECT_EQ(TeamSkillGaugeStandIn::GetScore(-TeamSkillGaugeStandIn::PositionOf(score)), score) << score;
    }
    // The three points lie on one line, from 100 at angle 0 to 50 at 90, with 75 halfway at 45.
    EXPECT_EQ(TeamSkillGaugeStandIn::GetScore(0.0f), 100);
    EXPECT_EQ(TeamSkillGaugeStandIn::GetScore(90.0f), 50);
    EXPECT_EQ(TeamSkillGaugeStandIn::GetScore(45.0f), 75);
    // A score below the range gets the angle of the lowest one, 50, and so stays on the dial.
    EXPECT_EQ(TeamSkillGaugeStandIn::PositionOf(20), TeamSkillGaugeStandIn::PositionOf(50));
    EXPECT_EQ(TeamSkillGaugeStandIn::CheckTiming(0.0f), TimingJudge::Perfect);
    EXPECT_EQ(TeamSkillGaugeStandIn::CheckTiming(3.0f), TimingJudge::Nice);
}

TEST(TeamSkillGaugeStandIn, ASoloGaugeStopsOnItsPace) {
    TeamSkillGaugeStandIn gauge;
    gauge.script = {73};
    gauge.framesPerInput = 4;
    gauge.Begin(nullptr);
    EXPECT_EQ(gauge.playerCount(), 1);
    // Asking InputtedCount is what moves the gauge on: with four frames per input, three calls
    // return 0 and the fourth reports the stop. The limit of 10 ends the loop if no stop comes.
    int polls = 0;
    while (gauge.InputtedCount() == 0 && polls < 10) ++polls;
    EXPECT_EQ(polls, 3);  // stopped on the fourth poll
    EXPECT_TRUE(gauge.IsComplete());
    EXPECT_EQ(gauge.Scores(), (std::vector<int32_t>{73}));
}

TEST(TeamSkillGaugeStandIn, StopsFromTheRoomAreChecked) {
    // Comparisons such as nan > 90 are false, so a bare upper limit would accept this angle.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        bool begun;
        int32_t index;
        float position;
        bool taken;
    } cases[] = {
        {"the member at the gauge", true, 0, 10.0f, true},
        {"no gauge runs", false, 0, 10.0f, false},
        {"a member not yet at the gauge", true, 1, 10.0f, false},
        {"a negative member", true, -1, 10.0f, false},
        {"an angle off the dial", true, 0, 91.0f, false},
        {"no angle at all", true, 0, nan, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TeamSkillGaugeStandIn gauge;
        if (c.begun) gauge.Begin(nullptr);
        EXPECT_EQ(gauge.GaugeJudge(TimingJudge::Nice, c.position, c.index), c.taken);
        // One player means one stop, so the gauge is complete exactly when that stop was taken.
        EXPECT_EQ(gauge.IsComplete(), c.taken);
        if (c.taken) {
            EXPECT_EQ(gauge.Scores(), (std::vector<int32_t>{TeamSkillGaugeStandIn::GetScore(c.position)}));
            // Once complete, a repeated stop changes nothing.
            EXPECT_FALSE(gauge.GaugeJudge(TimingJudge::Perfect, 0.0f, 0));
            // The second stop, at angle 0, would have scored 100; the first score has to stand.
            EXPECT_EQ(gauge.Scores()[0], TeamSkillGaugeStandIn::GetScore(c.position));
        }
    }
}

}  // namespace
