// The special-shot gauge with the numbers of play: the full sound once, costs in whole gauges,
// the return shot spending while a special attack runs, recovery slowed with the balls; and the
// ball a choice gives, the normal ball for table id 1 and for a move without effects.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle/flow/GameSpecialShotParameter.h"

namespace {

using namespace Ovani::Battle;

TEST(GameSpecialShotParameterTest, GaugeArithmetic) {
    GameSpecialShotParameter gauge;
    int full = 0, refreshed = 0;
    gauge.onFull = [&] { ++full; };
    gauge.onRefresh = [&] { ++refreshed; };
    EXPECT_EQ(gauge.ChargeMaxNumber, 4000);
    gauge.ChargeNumber = 3990;
    gauge.Add(100);
    EXPECT_EQ(gauge.ChargeNumber, 4000);
    gauge.Add(100);
    EXPECT_EQ(full, 1);  // no second sound at the maximum
    EXPECT_TRUE(gauge.IsChargeMax());

    gauge.Set(2);
    EXPECT_TRUE(gauge.CanUseGauge(2));
    EXPECT_FALSE(gauge.CanUseGauge(3));
    bool attackRunning = true;
    gauge.isSpecialAttackRunning = [&] { return attackRunning; };
    EXPECT_FALSE(gauge.UseGauge(2, false));  // a special attack still runs
    EXPECT_TRUE(gauge.UseGauge(1, true));    // the return shot may
    EXPECT_EQ(gauge.ChargeNumber, 1000);
    attackRunning = false;
    EXPECT_FALSE(gauge.UseGauge(2, false));  // not enough
    EXPECT_TRUE(gauge.UseGauge(1, false));
    EXPECT_EQ(gauge.ChargeNumber, 0);
    gauge.Del(50);  // empty: nothing
    EXPECT_EQ(gauge.ChargeNumber, 0);
    gauge.Resume(99999);  // a saved value past the maximum is held to it
    EXPECT_EQ(gauge.ChargeNumber, 4000);
    gauge.Max();
    EXPECT_EQ(refreshed, 3);  // Set, Resume and Max; Add and the refused Del do not

    SpecialShotRecovery recovery;
    int gained = 0;
    for (int i = 0; i < 30; ++i) gained += recovery.Update(1.0f / 30.0f, 1.0f, 100);
    EXPECT_NEAR(gained, 100, 1);
    SpecialShotRecovery slowed;
    gained = 0;
    for (int i = 0; i < 30; ++i) gained += slowed.Update(1.0f / 30.0f, 0.5f, 100);
    EXPECT_NEAR(gained, 50, 1);  // halves while a ball is slowed to 0.5

    // An addition past the int range fills the gauge instead of wrapping it below empty.
    GameSpecialShotParameter big;
    big.ChargeNumber = 3000;
    big.Add(INT32_MAX);
    EXPECT_EQ(big.ChargeNumber, 4000);
}

// The turn player's recovery is handed out in batches: nothing until the interval has passed,
// then all that was gathered; the end of Play hands out the rest, and the next Play starts clean.
TEST(GameSpecialShotParameterTest, RecoveryGoesOutInBatchesAndOnceMoreAtTheEnd) {
    SpecialShotRecovery recovery;
    const float frame = 1.0f / 30.0f;
    std::vector<int32_t> batches;
    int32_t total = 0;
    for (int i = 0; i < 20; ++i) {
        if (const int32_t due = recovery.Accrue(frame, 1.0f, 100); due > 0) batches.push_back(due);
    }
    // 20 frames of 1/30 s: a batch every 0.2 s of play, that is every sixth frame.
    ASSERT_EQ(batches.size(), 3u);
    for (int32_t b : batches) EXPECT_NEAR(b, 20, 1);
    const int32_t rest = recovery.Flush();
    for (int32_t b : batches) total += b;
    EXPECT_NEAR(total + rest, 66, 1);  // 100 per second over 2/3 s
    EXPECT_EQ(recovery.Flush(), 0);
    recovery.Reset();
    EXPECT_EQ(recovery.Accrue(frame, 1.0f, 100), 0);
    EXPECT_EQ(recovery.pending(), 3);
}

TEST(GameSpecialShotParameterTest, ChoiceOfBall) {
    struct Case {
        const char* what;
        int32_t tableId;
        std::vector<int32_t> effects;
        bool running;
        int32_t ballSkill;
        bool special;
        Ovani::BallSkillShotType mode;
    };
    using M = Ovani::BallSkillShotType;
    const Case cases[] = {
        {"back to normal", 1, {5}, false, 1, false, M::Normal},
        {"a move without effects", 40, {}, false, 1, false, M::Normal},
        {"napalm", 40, {5, 9}, false, 5, true, M::Artillery},
        {"weaver wall", 41, {18}, false, 18, true, M::Artillery},
        {"weaver wall already running", 41, {18}, true, 18, true, M::Normal},
        {"another special ball", 42, {7}, false, 7, true, M::Normal},
    };
    for (const auto& c : cases) {
        const auto choice = ChooseSpecialShot(c.tableId, c.effects, c.running);
        EXPECT_EQ(choice.ballSkillID, c.ballSkill) << c.what;
        EXPECT_EQ(choice.isSpecialShot, c.special) << c.what;
        EXPECT_EQ(choice.mode, c.mode) << c.what;
    }
}

}  // namespace
