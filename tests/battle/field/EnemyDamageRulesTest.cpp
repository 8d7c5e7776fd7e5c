// The rules of a hit on an enemy: the critical draw, the damage range of the combo rate, the
// damage change, the effect by damage type and course, bounce or pierce, and the hit stops.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <set>

#include "battle/field/EnemyDamageRules.h"
#include "engine/math/Random.h"

namespace {

namespace R = Ovani::EnemyDamageRules;
using Ovani::AttributeID;
using Ovani::AttributeUtil::DamageType;
using Ovani::AttributeUtil::GetDamageType;

TEST(EnemyDamageRules, DamageLiesInTheComboRangeAndEverySpreadIsReached) {
    struct Case {
        int64_t power;
        uint32_t combo;
        int32_t low, high;
    };
    for (const Case c : {Case{1234, 1000, 1234, 1294}, Case{1234, 1500, 1851, 1941}, Case{0, 1500, 0, 0}}) {
        SCOPED_TRACE(c.combo);
        EXPECT_EQ(R::EnemyDamageValue(c.power, c.combo, 0), c.low);
        EXPECT_EQ(R::EnemyDamageValue(c.power, c.combo, 49), c.high);
        Engine::Random random(7);
        std::set<int32_t> seen;
        for (int i = 0; i < 2000; ++i) {
            const int32_t d = R::RollEnemyDamage(c.power, c.combo, random);
            ASSERT_GE(d, c.low);
            ASSERT_LE(d, c.high);
            seen.insert(d);
        }
        if (c.power != 0) {
            EXPECT_GT(seen.size(), 40u);  // the spread covers its 50 steps
        }
    }
    // The same seed gives the same damage on every run.
    Engine::Random a(99), b(99);
    EXPECT_EQ(R::RollEnemyDamage(5000, 1200, a), R::RollEnemyDamage(5000, 1200, b));
}

TEST(EnemyDamageRules, DamageChangeScalesOnlyFromOneAndLargePowersStayInRange) {
    const R::DamageChange half{true, 0.5f}, tiny{true, 0.01f};
    EXPECT_EQ(R::EnemyDamageValue(0, 1000, 0, half), 0);     // a base of 0 stays 0
    EXPECT_EQ(R::EnemyDamageValue(1, 1000, 0, tiny), 1);     // a scaled base is at least 1
    EXPECT_EQ(R::EnemyDamageValue(1000, 1000, 0, half), 500);
    EXPECT_EQ(R::EnemyDamageValue(1000, 1000, 0, {false, 0.5f}), 1000);
    // A union vorch power times a rate no longer wraps around into a negative damage.
    const int64_t huge = std::numeric_limits<uint32_t>::max();
    EXPECT_EQ(R::EnemyDamageValue(huge, 1500, 49), std::numeric_limits<int32_t>::max());
    Engine::Random random(1);
    EXPECT_EQ(R::RollCustomDamage(huge * 4, random), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(R::RollCustomDamage(0, random, half), 0);
}

TEST(EnemyDamageRules, CriticalChanceOfZeroNeverHitsAndOfOneAlwaysDoes) {
    Engine::Random random(3);
    int zero = 0, one = 0, quarter = 0;
    for (int i = 0; i < 1000; ++i) {
        zero += R::RollCritical(0.0f, random);
        one += R::RollCritical(1.0f, random);
        quarter += R::RollCritical(0.25f, random);
    }
    EXPECT_EQ(zero, 0);
    EXPECT_EQ(one, 1000);
    EXPECT_GT(quarter, 180);
    EXPECT_LT(quarter, 320);
    // A chance of 0 spends no draw: the sequence of the other draws is untouched.
    Engine::Random x(5), y(5);
    R::RollCritical(0.0f, x);
    EXPECT_EQ(x.NextUInt(), y.NextUInt());

    EXPECT_FLOAT_EQ(R::BallCriticalProbability(1, 0.1f, 0.6f), 0.1f);
    EXPECT_FLOAT_EQ(R::BallCriticalProbability(7, 0.1f, 0.6f), 0.6f);
    EXPECT_FLOAT_EQ(R::BulletCriticalProbability(Ovani::ObjectID(100), true, 0.3f, 250u), 0.3f);
    EXPECT_FLOAT_EQ(R::BulletCriticalProbability(Ovani::ObjectID(100), false, 0.3f, 250u), 0.25f);
    EXPECT_FLOAT_EQ(R::BulletCriticalProbability(Ovani::ObjectID(100), false, 0.3f, std::nullopt), 0.0f);
    EXPECT_FLOAT_EQ(R::BulletCriticalProbability(R::kBulletUnionVorch, true, 1.0f, 1000u), 0.0f);
}

TEST(EnemyDamageRules, EffectsFollowTheDamageTypeAndTheCourse) {
    struct Case {
        AttributeID attack, enemy;
        DamageType type;
        Ovani::EffectID bounce, pierce;
    };
    const Case cases[] = {
        {AttributeID::Red, AttributeID::Red, DamageType::None, R::Effects::Hit, R::Effects::PenetrateNormalHit},
        {AttributeID::Red, AttributeID::Green, DamageType::Weakness, R::Effects::WeaknessHit, R::Effects::PenetrateWeaknessHit},
        {AttributeID::Green, AttributeID::Red, DamageType::Resisttance, R::Effects::ResisttanceHit,
         R::Effects::PenetrateResisttanceHit},
        {AttributeID::Purple, AttributeID::Yellow, DamageType::Weakness, R::Effects::WeaknessHit, R::Effects::PenetrateWeaknessHit},
        {AttributeID::None, AttributeID::Blue, DamageType::None, R::Effects::Hit, R::Effects::PenetrateNormalHit},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetDamageType(c.attack, c.enemy), c.type);
        EXPECT_EQ(R::HitEffect(c.type, false), c.bounce);
        EXPECT_EQ(R::HitEffect(c.type, true), c.pierce);
    }
    EXPECT_EQ(R::HitEffect(DamageType::Killer, true), R::Effects::PenetrateKillerHit);
    EXPECT_EQ(R::HitSound(true, true), R::Sounds::se_btl_critical_hit);
    EXPECT_EQ(R::HitSound(false, true), R::Sounds::se_ball_hit_drive);
    EXPECT_EQ(R::HitSound(false, false), R::Sounds::se_ball_hit);
}

TEST(EnemyDamageRules, PiercingNeedsAStrongEnoughLevelUnlessBothSidesReflect) {
    const R::Penetration none{}, level2{true, 2};
    // No level: the enemy's own immunity decides.
    EXPECT_FALSE(R::IsImmuneTransfix(none, false, 5));
    EXPECT_TRUE(R::IsImmuneTransfix(none, true, 0));
    // An immune enemy stops any level; otherwise the levels compare.
    EXPECT_TRUE(R::IsImmuneTransfix(level2, true, 0));
    EXPECT_TRUE(R::IsImmuneTransfix(level2, false, 3));
    EXPECT_FALSE(R::IsImmuneTransfix(level2, false, 2));
    EXPECT_TRUE(R::IsBallReflect(true, true, level2, false, 0));
    EXPECT_FALSE(R::IsBallReflect(true, false, level2, false, 0));
    EXPECT_TRUE(R::IsBallReflect(false, false, level2, false, 3));

    const R::HitStopTimes stops{0.01f, 0.02f, 0.03f, 0.04f, 0.05f};
    EXPECT_FLOAT_EQ(stops.Get(false, R::HpGaugeSize::L), 0.01f);
    EXPECT_FLOAT_EQ(stops.Get(true, R::HpGaugeSize::S), 0.03f);
    EXPECT_FLOAT_EQ(stops.Get(true, R::HpGaugeSize::M), 0.04f);
    EXPECT_FLOAT_EQ(stops.Get(true, R::HpGaugeSize::L), 0.05f);
    EXPECT_FLOAT_EQ(stops.Get(true, R::HpGaugeSize::Invalid), 0.02f);
}

// Off an enemy the ball's heading mirrors on the contact's flat normal; a contact without one
// (the ball's centre inside the enemy) takes the way from the enemy to the ball's place behind
// it; a ball already moving away keeps its course.
TEST(EnemyDamageRules, ABounceOffAnEnemyMirrorsTheHeadingOnTheFlatNormal) {
    using Engine::Vector3;
    struct Case {
        const char* name;
        Vector3 forward, normal, ball, enemy;
        std::optional<float> yaw;
    };
    const float s = std::sqrt(0.5f);
    const Case cases[] = {
        {"head on", {0, 0, 1}, {0, 0, -1}, {0, 0, 2}, {0, 0, 3}, 180.0f},
        {"a slanted normal", {0, 0, 1}, {-s, 0, -s}, {0, 0, 2}, {0, 0, 3}, -90.0f},
        {"a normal with height is taken flat", {0, 0, 1}, {0, 5, -1}, {0, 0, 2}, {0, 0, 3}, 180.0f},
        {"no normal: from the enemy to behind the ball", {1, 0, 0}, {0, 0, 0}, {2, 0, 0}, {3, 0, 0}, -90.0f},
        {"already moving away", {0, 0, -1}, {0, 0, -1}, {0, 0, 2}, {0, 0, 3}, std::nullopt},
        {"grazing along the contact", {1, 0, 0}, {0, 0, -1}, {0, 0, 2}, {0, 0, 3}, 90.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<float> yaw = R::EnemyBounceYaw(c.forward, c.normal, c.ball, c.enemy);
        ASSERT_EQ(yaw.has_value(), c.yaw.has_value());
        if (c.yaw) {
            const float off = std::fabs(*yaw - *c.yaw);
            EXPECT_NEAR(off > 180.0f ? 360.0f - off : off, 0.0f, 1e-3f);
        }
    }
}

// A lifeless ball ends on an enemy that gives no special-shot charge, unless it is one of the
// kinds that live on past their time.
TEST(EnemyDamageRules, ALifelessBallDiesOnAnEnemyThatGivesNoCharge) {
    const Ovani::ObjectID normal = Ovani::ObjectID(28);
    EXPECT_TRUE(R::IsBuzzerBeaterDeathOnEnemy(true, normal, 0));
    EXPECT_FALSE(R::IsBuzzerBeaterDeathOnEnemy(false, normal, 0));
    EXPECT_FALSE(R::IsBuzzerBeaterDeathOnEnemy(true, normal, 5));
    for (const Ovani::ObjectID kind : {R::BallKinds::RepeatedlyHit, R::BallKinds::LifeConsumptionBall,
                                       R::BallKinds::AdrenalineRushBall, R::BallKinds::TimeIncrease}) {
        EXPECT_FALSE(R::IsBuzzerBeaterDeathOnEnemy(true, kind, 0)) << static_cast<int>(kind);
    }
}

}  // namespace
