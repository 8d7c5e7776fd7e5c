/*
 * Works out what a hit on an enemy does, in functions that keep no state beyond the random source
 * passed in. Damage goes through fixed stages: a base from the attack power, the damage change,
 * then the spread, with truncation between them, so their order affects the result. Each damage
 * roll takes one draw and RollCritical at most one, so adding or reordering calls shifts the later
 * draws from that source.
 */
#include "battle/field/EnemyDamageRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/Random.h"

namespace Ovani::EnemyDamageRules {

namespace {

int32_t ClampToInt(double value) {
    // NaN is the one value unequal to itself; clamp would let it through, and casting it to an int
    // is undefined.
    if (!(value == value)) return 0;
    return static_cast<int32_t>(std::clamp(value, static_cast<double>(std::numeric_limits<int32_t>::min()),
                                           static_cast<double>(std::numeric_limits<int32_t>::max())));
}

// Damage 30 with spread 49 gives 31.47, returned as 31. A float holds every whole number only up
// to 16,777,216, so larger damage can shift slightly even at spread 0.
int32_t Spread(int32_t damage, int32_t spread) {
    // (S x 0.001 + 1) x D in float, then truncated and brought back into the int range.
    const float value = (static_cast<float>(spread) * 0.001f + 1.0f) * static_cast<float>(damage);
    return ClampToInt(std::trunc(static_cast<double>(value)));
}

}  // namespace

float BulletCriticalProbability(ObjectID bulletKind, bool isUseSpecialShotParam, float specialShotCriticalRate,
                                std::optional<uint32_t> skillEffectCriticalRate) {
    if (bulletKind == kBulletUnionVorch) return 0.0f;
    if (isUseSpecialShotParam) return specialShotCriticalRate;
    if (skillEffectCriticalRate) return static_cast<float>(*skillEffectCriticalRate) / 1000.0f;
    return 0.0f;
}

bool RollCritical(float probability, Engine::Random& random) {
    // The comparison below is inclusive, so without this line a draw of exactly 0 would turn a
    // zero chance into a critical hit.
    if (probability == 0.0f) return false;
    return random.value() <= probability;
}

int32_t DamageChange::Apply(int32_t base) const {
    if (base < 1 || !enabled) return base;
    // A base of 1 at rate 0.5 truncates to 0 and is raised back to 1.
    return std::max(1, ClampToInt(std::trunc(static_cast<double>(rate) * base)));
}

// Power 123 at combo rate 1500 gives 184.5, cut to 184; a change of 0.5 makes it 92; spread 25
// makes 94.3, returned as 94.
int32_t EnemyDamageValue(int64_t attackPower, uint32_t comboAttackRate, int32_t spread, const DamageChange& change) {
    const int64_t product = attackPower * static_cast<int64_t>(comboAttackRate);
    const float base = static_cast<float>(product) * 0.001f;
    return Spread(change.Apply(ClampToInt(std::trunc(static_cast<double>(base)))), spread);
}

int32_t RollEnemyDamage(int64_t attackPower, uint32_t comboAttackRate, Engine::Random& random, const DamageChange& change) {
    return EnemyDamageValue(attackPower, comboAttackRate, random.Range(0, 50), change);
}

int32_t RollCustomDamage(int64_t attackPower, Engine::Random& random, const DamageChange& change) {
    const int32_t spread = random.Range(0, 50);
    // Clamped while still an integer: narrowing first could wrap a large power to a negative one.
    const int32_t base = static_cast<int32_t>(std::clamp<int64_t>(attackPower, std::numeric_limits<int32_t>::min(),
                                                                  std::numeric_limits<int32_t>::max()));
    return Spread(change.Apply(base), spread);
}

EffectID HitEffect(AttributeUtil::DamageType type, bool piercing) {
    using AttributeUtil::DamageType;
    switch (type) {
        case DamageType::Weakness: return piercing ? Effects::PenetrateWeaknessHit : Effects::WeaknessHit;
        case DamageType::Resisttance: return piercing ? Effects::PenetrateResisttanceHit : Effects::ResisttanceHit;
        case DamageType::Killer: return piercing ? Effects::PenetrateKillerHit : Effects::KillerHit;
        case DamageType::None: break;
    }
    return piercing ? Effects::PenetrateNormalHit : Effects::Hit;
}

std::optional<float> EnemyBounceYaw(const Engine::Vector3& forward, const Engine::Vector3& contactNormal,
                                    const Engine::Vector3& ballPosition, const Engine::Vector3& enemyPosition) {
    using Engine::Vector3;
    Vector3 n = Vector3(contactNormal.x, 0.0f, contactNormal.z).normalized();
    if (n == Vector3()) n = ballPosition - forward - enemyPosition;
    // At exactly 0 the ball moves along the surface, and the reflection gives back its own
    // heading.
    if (Vector3::Dot(forward, n) > 0.0f) return std::nullopt;
    Vector3 r = forward - n * (2.0f * Vector3::Dot(forward, n));
    r.y = 0.0f;
    r = r.normalized();
    // Yaw turns from +z towards +x: forward (0.6, 0, 0.8) on normal (0, 0, -1) reflects to (0.6,
    // 0, -0.8), about 143 degrees.
    return std::atan2(r.x, r.z) * 57.29578f;
}

float HitStopTimes::Get(bool isCritical, HpGaugeSize size) const {
    if (!isCritical) return notCritical;
    switch (size) {
        case HpGaugeSize::S: return criticalS;
        case HpGaugeSize::M: return criticalM;
        case HpGaugeSize::L: return criticalL;
        // SS shares this time with Invalid and any value outside the enum.
        default: return criticalSS;
    }
}

BattlePorts::CameraShake HitCameraShakes::Get(bool isCritical) const {
    if (isCritical) return critical;
    BattlePorts::CameraShake shake = normal;
    // Clears the time in the local copy only, so the stored setting stays intact.
    if (!isAlwaysHitCameraShake) shake.duration = 0.0f;
    return shake;
}

BattlePorts::CameraShake HitCameraShake(const BattlePorts::IEnemyHitSettings* settings, bool isCritical) {
    return settings ? settings->GetHitCameraShake(isCritical) : HitCameraShakes{}.Get(isCritical);
}

}  // namespace Ovani::EnemyDamageRules
