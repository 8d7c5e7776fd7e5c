/*
 * Works out enemy strength from a level and life lost from a hit, without keeping state between
 * calls. For a hit, FactorsOfHit gathers the critical and attribute factors, DamageTaken or
 * RandaDamageTaken multiplies them in, and both finish in ApplyAbilityRates.
 */
#include "battle/enemy/EnemyDamageCalculation.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Debug.h"
#include "engine/math/Mathf.h"

namespace Ovani::EnemyDamageCalculation {

namespace {

int32_t Trunc(float value) { return Engine::TruncToInt(static_cast<double>(value)); }

}  // namespace

uint32_t CalculateLevelValue(uint32_t minValue, uint32_t maxValue, uint32_t level) {
    if (level < 2) return minValue;
    // Keeps the unsigned subtraction below from wrapping. Levels 0 and 1 have already returned, so
    // a bad pair is logged from level 2 on.
    if (maxValue < minValue) {
        Engine::Debug::LogWarning("EnemyParameter: maximum " + std::to_string(maxValue) + " is below its minimum " +
                                  std::to_string(minValue) + "; the minimum is used");
        return minValue;
    }
    // Level 250 of 100..1000 splits into q = 2 and r = 50: 2000 + 50 x 900 / 99 = 2454. Level 100
    // has no remainder and gives exactly the maximum.
    const uint64_t q = level / 100u, r = level % 100u;
    uint64_t value = static_cast<uint64_t>(maxValue) * q;
    if (r != 0) value += r * (static_cast<uint64_t>(maxValue) - minValue) / 99u;
    return static_cast<uint32_t>(std::min<uint64_t>(value, std::numeric_limits<uint32_t>::max()));
}

float GetAttributeDamageRate(AttributeUtil::DamageType type, const DamageRates& rates) {
    switch (type) {
        case AttributeUtil::DamageType::Weakness: return rates.weaknessAttackRate;
        case AttributeUtil::DamageType::Resisttance: return rates.resistanceAttackRate;
        default: return 1.0f;
    }
}

InGameDamageCondition GetDamageCondition(float criticalDamageRate, float attributeDamageRate) {
    // Critical is tested first, so a critical hit on a resisting enemy shows Critical though its
    // attribute rate still lowers the damage.
    if (criticalDamageRate > 1.0f) return InGameDamageCondition::Critical;
    if (attributeDamageRate > 1.0f) return InGameDamageCondition::Weak;
    if (attributeDamageRate < 1.0f) return InGameDamageCondition::Resist;
    return InGameDamageCondition::Normal;
}

int32_t ComboCountOfHit(bool isCritical, const DamageRates& rates, const AbilityRates& abilities) {
    // Added in 64 bits so that a large ability count cannot overflow before the clamp.
    const int64_t count = static_cast<int64_t>(isCritical ? rates.criticalComboNum : 1) + abilities.comboCount;
    return static_cast<int32_t>(
        std::clamp<int64_t>(count, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

HitFactors FactorsOfHit(bool isCritical, AttributeID attacker, AttributeID receiver, const DamageRates& rates) {
    HitFactors f;
    f.critical = isCritical ? rates.criticalAttackRate : 1.0f;
    f.attribute = GetAttributeDamageRate(AttributeUtil::GetDamageType(attacker, receiver), rates);
    f.condition = GetDamageCondition(f.critical, f.attribute);
    return f;
}

int32_t ApplyAbilityRates(int32_t damage, const AbilityRates& abilities) {
    // Each cut feeds the next product: 5 damage at 1.5 and 1.5 goes 7.5, 7, 10.5, 10, where a
    // single cut at the end would give 11.
    int32_t d = Trunc(abilities.criticalDamageRate * static_cast<float>(damage));
    d = Trunc(abilities.specialMoveDamageRate * static_cast<float>(d));
    return Trunc(abilities.playerSkillDamageRate * static_cast<float>(d));
}

int32_t DamageTaken(int32_t damage, const HitFactors& factors, const AbilityRates& abilities) {
    // 9 damage, critical 1.5 and resisted 0.75, gives 13.5, then 10.125, kept as 10; a cut after
    // the critical factor would give 9.
    const float product = factors.critical * static_cast<float>(damage) * factors.attribute;
    return ApplyAbilityRates(Trunc(product), abilities);
}

int32_t RandaDamageTaken(uint32_t comboAttackRate, int32_t damage, const HitFactors& factors, const AbilityRates& abilities) {
    // The order of factors is part of the rule, since single precision rounds at each product and
    // another order could end one point apart.
    const float product =
        static_cast<float>(comboAttackRate) * 0.001f * static_cast<float>(damage) * factors.critical * factors.attribute;
    return ApplyAbilityRates(Trunc(product), abilities);
}

int32_t RandaBlowDamage(int32_t phaseDamage, int32_t spread) {
    // A spread of 49 on 130 damage gives 136.37, kept as 136.
    return Trunc((static_cast<float>(spread) * 0.001f + 1.0f) * static_cast<float>(phaseDamage));
}

}  // namespace Ovani::EnemyDamageCalculation
