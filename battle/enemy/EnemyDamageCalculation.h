#pragma once
// The numbers that decide how hard an enemy is and how much a hit hurts it, on the receiving
// side: the level formula of life and attack, the attribute and critical factors with the
// condition a damage number shows, and the damage the enemy takes from a hit and from one blow of
// a multi-hit, truncated in the order every client must follow so they all lose the same life.
// The sending side (the spread, the damage change) is battle/field's EnemyDamageRules.
//
// Arithmetic is single precision as the rules are written; every truncation goes through the
// engine's saturating TruncToInt, so an absurd value from data or a peer ends at an int limit
// rather than wrapping.
#include <cstdint>

#include "battle/field/AttributeUtil.h"
#include "net/ports/BattleIds.h"

namespace Ovani::EnemyDamageCalculation {

// The enemy manager's factors of a hit. The weakness and resistance rates are the manager's
// own settings (their defaults match AttributeUtil's table rates).
struct DamageRates {
    int32_t criticalComboNum = 5;
    float criticalAttackRate = 1.5f;
    float weaknessAttackRate = 1.3f;
    float resistanceAttackRate = 0.75f;
};

// The current ball's abilities: three damage factors and the combo count a hit adds on top.
// With no ability in play they are 1 and 0.
struct AbilityRates {
    float criticalDamageRate = 1.0f;
    float specialMoveDamageRate = 1.0f;
    float playerSkillDamageRate = 1.0f;
    int32_t comboCount = 0;
};

// Life or attack at a level, from the master minimum and maximum. Levels 0 and 1 give the
// minimum; otherwise maximum x (level / 100) + (level mod 100) x (maximum - minimum) / 99, with
// truncating division. There is deliberately no minimum term: the balance data is tuned against
// it, so level 2 of 100..1000 gives 18 and level 99 gives 900. The sums are worked out wide and
// saturate at the unsigned limit instead of wrapping; a maximum below the minimum is bad data:
// it is logged and the minimum is used at every level.
uint32_t CalculateLevelValue(uint32_t minValue, uint32_t maxValue, uint32_t level);
inline uint32_t CalculateLife(uint32_t enemyMinLife, uint32_t enemyMaxLife, uint32_t level) {
    return CalculateLevelValue(enemyMinLife, enemyMaxLife, level);
}
inline uint32_t CalculateAtk(uint32_t enemyMinAtk, uint32_t enemyMaxAtk, uint32_t levelAtk) {
    return CalculateLevelValue(enemyMinAtk, enemyMaxAtk, levelAtk);
}

// The factor of an attribute match: the weakness rate, the resistance rate, else 1.
float GetAttributeDamageRate(AttributeUtil::DamageType type, const DamageRates& rates = {});

// The condition a damage number shows: Critical above a critical rate of 1, else Weak above an
// attribute rate of 1, Resist below it, Normal otherwise.
InGameDamageCondition GetDamageCondition(float criticalDamageRate, float attributeDamageRate);

// The combo count a hit adds: the critical count for a critical hit, else 1, plus the abilities'.
int32_t ComboCountOfHit(bool isCritical, const DamageRates& rates, const AbilityRates& abilities);

// The factors of one hit as the receiver works them out.
struct HitFactors {
    float critical = 1.0f;
    float attribute = 1.0f;
    InGameDamageCondition condition = InGameDamageCondition::Normal;
};
HitFactors FactorsOfHit(bool isCritical, AttributeID attacker, AttributeID receiver, const DamageRates& rates = {});

// The ability factors one by one, each product truncated.
int32_t ApplyAbilityRates(int32_t damage, const AbilityRates& abilities);

// A hit's damage taken: trunc(critical x damage x attribute), multiplied left to right with no
// truncation between the two factors, then the ability factors.
int32_t DamageTaken(int32_t damage, const HitFactors& factors, const AbilityRates& abilities = {});

// One blow of a multi-hit: trunc(((combo rate x 0.001) x damage) x critical x attribute), then
// the ability factors. The combo rate is per mille.
int32_t RandaDamageTaken(uint32_t comboAttackRate, int32_t damage, const HitFactors& factors,
                         const AbilityRates& abilities = {});

// A blow of a multi-hit's periodic or landing hit: trunc((k x 0.001 + 1) x the phase's damage)
// for k drawn in 0..49; no phase parameter gives 0.
int32_t RandaBlowDamage(int32_t phaseDamage, int32_t spread);

}  // namespace Ovani::EnemyDamageCalculation
