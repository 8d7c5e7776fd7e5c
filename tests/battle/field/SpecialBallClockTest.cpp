// The special ball's skill time: active only after a hundredth of a second, slowed with the
// slowest ball near the player, held while the battle does not play, and handed over to a normal
// ball once, on the turn player's client only.
#include <gtest/gtest.h>

#include "battle/field/SpecialBallClock.h"

namespace {

using Ovani::SpecialBallClock;
using Tick = SpecialBallClock::Tick;

TEST(SpecialBallClockTest, CountsDownAndHandsOverOnce) {
    SpecialBallClock clock;
    clock.Set(5000, 5.0f);
    EXPECT_FLOAT_EQ(clock.SpecialMoveTime(), 5.0f);
    EXPECT_FALSE(clock.IsSpecialMoveActive());
    SpecialBallClock::Frame f;
    f.deltaTime = 0.005f;
    EXPECT_EQ(clock.Update(f), Tick::Counting);
    EXPECT_FALSE(clock.IsSpecialMoveActive());  // 0.005 s run
    f.deltaTime = 0.01f;
    clock.Update(f);
    EXPECT_TRUE(clock.IsSpecialMoveActive());  // 0.015 s run

    // One ball slowed near the player to 0.85: the time runs at 0.85 of real time.
    f.deltaTime = 1.0f;
    f.slowRate = 0.85f;
    const float before = clock.BallSkillLife;
    clock.Update(f);
    EXPECT_NEAR(before - clock.BallSkillLife, 0.85f, 1e-6f);

    struct Hold {
        const char* what;
        void (*set)(SpecialBallClock::Frame&);
    };
    const Hold holds[] = {
        {"not playing", [](SpecialBallClock::Frame& x) { x.isPlay = false; }},
        {"no special shot flag", [](SpecialBallClock::Frame& x) { x.hasSpecialShot = false; }},
        {"a bullet fading", [](SpecialBallClock::Frame& x) { x.bulletFadingHolds = true; }},
    };
    for (const auto& h : holds) {
        SpecialBallClock::Frame held = f;
        h.set(held);
        const float left = clock.BallSkillLife;
        EXPECT_EQ(clock.Update(held), Tick::Idle) << h.what;
        EXPECT_EQ(clock.BallSkillLife, left) << h.what;
    }

    f.slowRate = 1;
    f.deltaTime = 10;
    EXPECT_EQ(clock.Update(f), Tick::HandOver);
    EXPECT_EQ(clock.BallSkillLife, 0.0f);
    EXPECT_EQ(clock.Update(f), Tick::Idle);  // nothing left to count: no second hand-over
    clock.BallSkillLife = 0.1f;              // even were it given time again
    EXPECT_EQ(clock.Update(f), Tick::Ended);
}

TEST(SpecialBallClockTest, OtherClientsAndDeadBallsOnlyEmptyTheGauges) {
    struct Case {
        bool isMyTurn;
        bool isDead;
        Tick expected;
    };
    for (const Case& c : {Case{false, false, Tick::Ended}, Case{true, true, Tick::Ended}, Case{true, false, Tick::HandOver}}) {
        SpecialBallClock clock;
        clock.Set(1000, 0.5f);
        SpecialBallClock::Frame f;
        f.deltaTime = 1;
        f.isMyTurn = c.isMyTurn;
        f.isDead = c.isDead;
        EXPECT_EQ(clock.Update(f), c.expected) << c.isMyTurn << c.isDead;
    }
    EXPECT_FLOAT_EQ(Ovani::GetDarkeLevelAlpha(Ovani::DarkLevel::Middle), 0.5f);
    EXPECT_FLOAT_EQ(Ovani::GetDarkeLevelAlpha(Ovani::DarkLevel::Max), 0.0f);
}

}  // namespace
