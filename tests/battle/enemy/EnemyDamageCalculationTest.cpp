// The receiving half of a hit: the attribute and critical factors, the
// condition a number shows, the order of the truncations, and a multi-hit's blows.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "battle/enemy/EnemyDamageCalculation.h"
#include "battle/field/EnemyDamageRules.h"

namespace {

namespace C = Ovani::EnemyDamageCalculation;
using Ovani::AttributeID;
using Ovani::InGameDamageCondition;

// Each attribute factor is checked as a number first, then as the condition it shows, then as the
// attribute pair that leads to it, so a failure tells which of the three steps changed.
TEST(EnemyDamage, AttributeRatesAndConditions) {
    using Ovani::AttributeUtil::DamageType;
    EXPECT_FLOAT_EQ(C::GetAttributeDamageRate(DamageType::Weakness), 1.3f);
    EXPECT_FLOAT_EQ(C::GetAttributeDamageRate(DamageType::Resisttance), 0.75f);
    EXPECT_FLOAT_EQ(C::GetAttributeDamageRate(DamageType::None), 1.0f);
    // Killer leaves the damage alone just as None does: only Weakness and Resisttance move the
    // factor away from 1.
    EXPECT_FLOAT_EQ(C::GetAttributeDamageRate(DamageType::Killer), 1.0f);
    EXPECT_EQ(C::GetDamageCondition(1.5f, 0.75f), InGameDamageCondition::Critical);  // critical wins
    // Without a critical, the attribute factor's side of 1 decides: 1.3 shows Weak, 0.75 shows
    // Resist and exactly 1 shows Normal.
    EXPECT_EQ(C::GetDamageCondition(1.0f, 1.3f), InGameDamageCondition::Weak);
    EXPECT_EQ(C::GetDamageCondition(1.0f, 0.75f), InGameDamageCondition::Resist);
    EXPECT_EQ(C::GetDamageCondition(1.0f, 1.0f), InGameDamageCondition::Normal);
    // The pairs the table holds, and those it does not.
    using Ovani::AttributeUtil::GetDamageType;
    // The attacker's attribute comes first and the receiver's second. The order matters: swapping
    // the two may turn a weakness into something else.
    EXPECT_EQ(GetDamageType(AttributeID::Red, AttributeID::Red), DamageType::None);
    EXPECT_EQ(GetDamageType(AttributeID::None, AttributeID::Blue), DamageType::None);
    EXPECT_EQ(GetDamageType(AttributeID::Yellow, AttributeID::Red), DamageType::None);
    EXPECT_EQ(GetDamageType(AttributeID::Purple, AttributeID::Yellow), DamageType::Weakness);
    EXPECT_EQ(GetDamageType(AttributeID::Red, AttributeID::Green), DamageType::Weakness);
    EXPECT_EQ(GetDamageType(AttributeID::Red, AttributeID::Blue), DamageType::Resisttance);
}

TEST(EnemyDamage, AHitTruncatesOnceForCriticalAndAttributeThenPerAbility) {
    struct Case {
        int32_t damage;
        bool critical;
        AttributeID attacker, receiver;
        int32_t expected;
        InGameDamageCondition condition;
        int32_t combo;
    };
    // The rows run through the neutral, weak and resisted pairs, and the critical on top of a weak
    // pair. Halves fall rather than round: 10 x 0.75 = 7.5 gives 7.
    const Case cases[] = {
        // (1.5 x 10) x 1.3 = 19.5: one truncation, not 15 x 1.3 after a truncation in between.
        {10, true, AttributeID::Red, AttributeID::Green, 19, InGameDamageCondition::Critical, 5},
        {100, true, AttributeID::Red, AttributeID::Green, 195, InGameDamageCondition::Critical, 5},
        {10, false, AttributeID::Red, AttributeID::Blue, 7, InGameDamageCondition::Resist, 1},
        {10, false, AttributeID::Red, AttributeID::Green, 13, InGameDamageCondition::Weak, 1},
        {10, false, AttributeID::Red, AttributeID::Red, 10, InGameDamageCondition::Normal, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        const C::HitFactors f = C::FactorsOfHit(c.critical, c.attacker, c.receiver);
        // With no ability rates passed, the defaults must be neutral, or the expected numbers
        // would shift.
        EXPECT_EQ(C::DamageTaken(c.damage, f), c.expected);
        EXPECT_EQ(f.condition, c.condition);
        // A critical alone is worth 5 combo, any other hit 1.
        EXPECT_EQ(C::ComboCountOfHit(c.critical, {}, {}), c.combo);
    }
    // Each ability factor is truncated on its own: 19 x 1.1 = 20.9 -> 20, x 1.1 = 22, x 1.1 = 24.2 -> 24.
    const C::AbilityRates abilities{1.1f, 1.1f, 1.1f, 2};
    // One truncation at the end would give 25 here (19 x 1.331 = 25.3), so 24 proves that the
    // fraction is dropped after each ability.
    EXPECT_EQ(C::DamageTaken(10, C::FactorsOfHit(true, AttributeID::Red, AttributeID::Green), abilities), 24);
    // The last ability value is added to the combo, not multiplied: 5 + 2 = 7.
    EXPECT_EQ(C::ComboCountOfHit(true, {}, abilities), 7);
    // An absurd factor saturates rather than wrapping.
    EXPECT_EQ(C::DamageTaken(std::numeric_limits<int32_t>::max(), C::FactorsOfHit(true, AttributeID::Red, AttributeID::Green)),
              std::numeric_limits<int32_t>::max());
    // Converting a NaN float to an integer is undefined in C++, so it has to be caught before the
    // cast; the hit then does 0.
    const C::AbilityRates broken{std::numeric_limits<float>::quiet_NaN(), 1.0f, 1.0f, 0};
    EXPECT_EQ(C::DamageTaken(10, {}, broken), 0);
}

// The combo rate is an integer in thousandths, so 1000 is the neutral rate and 1200 means 1.2.
TEST(EnemyDamage, AMultiHitBlowTakesTheComboRateInTheSameProduct) {
    const C::HitFactors weakCritical = C::FactorsOfHit(true, AttributeID::Blue, AttributeID::Red);
    // ((1200 x 0.001) x 10) x 1.5 x 1.3 = 23.4
    EXPECT_EQ(C::RandaDamageTaken(1200, 10, weakCritical), 23);
    // Empty factors are neutral: 10 at rate 1000 comes back unchanged. The next line adds only a
    // resisted pair, 7.5 cut to 7.
    EXPECT_EQ(C::RandaDamageTaken(1000, 10, {}), 10);
    EXPECT_EQ(C::RandaDamageTaken(1000, 10, C::FactorsOfHit(false, AttributeID::Blue, AttributeID::Green)), 7);
    // A periodic blow's spread: +0 % to +4.9 % of the phase's damage.
    EXPECT_EQ(C::RandaBlowDamage(100, 0), 100);
    // The second argument counts tenths of a percent: 100 x 1.049 = 104.9, cut to 104.
    EXPECT_EQ(C::RandaBlowDamage(100, 49), 104);
    EXPECT_EQ(C::RandaBlowDamage(0, 49), 0);
}

TEST(EnemyDamage, HitStopsAndShakesOfABallHit) {
    const Ovani::EnemyDamageRules::HitStopTimes stops;
    using Size = Ovani::EnemyDamageRules::HpGaugeSize;
    // The sizes matter only when the first argument is true: L gives 0.02 here but 0.3 below.
    EXPECT_FLOAT_EQ(stops.Get(false, Size::L), 0.02f);
    // Invalid has a value of its own to return, the same 0.1 as SS and S; the stop grows only from
    // M on.
    EXPECT_FLOAT_EQ(stops.Get(true, Size::Invalid), 0.1f);
    EXPECT_FLOAT_EQ(stops.Get(true, Size::SS), 0.1f);
    EXPECT_FLOAT_EQ(stops.Get(true, Size::S), 0.1f);
    EXPECT_FLOAT_EQ(stops.Get(true, Size::M), 0.2f);
    EXPECT_FLOAT_EQ(stops.Get(true, Size::L), 0.3f);
}

}  // namespace
