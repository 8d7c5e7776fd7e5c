// What a death sets off in its wave, the pauses the battle waits after it, and the blow.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/enemy/EnemyDeathRules.h"

namespace {

namespace D = Ovani::EnemyDeathRules;
using Ovani::WaveClearConditions;

// The last group's death is the gate: without it there is no effect, even in the final wave. Past
// the gate, the clear condition and the final wave choose between the two effects.
TEST(EnemyDeathRules, TheEffectOfTheLastDeathByClearCondition) {
    struct Case {
        WaveClearConditions condition;
        bool lastGroupDead, finalWave;
        D::LastEnemyEffect effect;
        bool entry;
    };
    using E = D::LastEnemyEffect;
    // AllDead gives LastEnemyDead in an ordinary wave and BossDead in the final one, while a
    // BossDead condition gives BossDead in both. Invalid gives nothing though both flags are set.
    const Case cases[] = {
        {WaveClearConditions::AllDead, true, false, E::LastEnemyDead, true},
        {WaveClearConditions::AllDead, true, true, E::BossDead, true},
        {WaveClearConditions::GroupDead, true, false, E::LastEnemyDead, true},
        {WaveClearConditions::BossDead, true, false, E::BossDead, true},
        {WaveClearConditions::BossDead, true, true, E::BossDead, true},
        {WaveClearConditions::AllDead, false, true, E::None, false},
        {WaveClearConditions::BossDead, false, false, E::None, false},
        {WaveClearConditions::Invalid, true, true, E::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.condition));
        const D::DeathEffect e = D::DeathEffectOf(c.condition, c.lastGroupDead, c.finalWave);
        EXPECT_EQ(e.effect, c.effect);
        // In these rows the entry flag is set exactly when there is an effect.
        EXPECT_EQ(e.entryLastEnemy, c.entry);
    }
}

TEST(EnemyDeathRules, PerformanceTimesAndTheBlow) {
    const D::VanishSettings v;
    EXPECT_FLOAT_EQ(v.WimpDeadPerformanceTime(), 1.75f);
    EXPECT_FLOAT_EQ(v.BossDeadPerformanceTime(), 0.8f);
    EXPECT_FLOAT_EQ(v.BossVanishTimeScale(0.2f), 0.3f);
    EXPECT_FLOAT_EQ(v.BossVanishTimeScale(0.5f), 0.0f);

    // The push sets only the horizontal part; the lift of 0.166666 is the same with no push at
    // all.
    const Engine::Vector3 blow = D::DeadBlowSpeed(Engine::Vector3(0.0f, 0.0f, 10.0f), false, false);
    EXPECT_NEAR(blow.z, 0.083333f, 1e-6f);
    EXPECT_NEAR(blow.y, 0.166666f, 1e-6f);
    // No push: straight up. Not blown away, or the final boss: no speed at all.
    EXPECT_NEAR(D::DeadBlowSpeed(Engine::Vector3(), false, false).y, 0.166666f, 1e-6f);
    // Either flag alone clears the whole vector, lift included, so the comparison can be exact.
    EXPECT_EQ(D::DeadBlowSpeed(Engine::Vector3(1.0f, 0.0f, 0.0f), true, false), Engine::Vector3());
    EXPECT_EQ(D::DeadBlowSpeed(Engine::Vector3(1.0f, 0.0f, 0.0f), false, true), Engine::Vector3());
    // Upward speed over downward gravity: 0.5 / 0.25 = 2. Gravity is passed as a negative number.
    EXPECT_FLOAT_EQ(D::DeadBlowTopReachTime(0.5f, -0.25f), 2.0f);
    EXPECT_FLOAT_EQ(D::DeadBlowTopReachTime(0.5f, 0.0f), 0.0f);  // no gravity: no division by zero
}

}  // namespace
