#pragma once
// The rules an attacking object applies on the turn player's client when it touches an enemy:
// whether the hit is critical, how much damage it sends, which effect marks it, whether the
// attacker bounces off or pierces, and how long everything stops. The damage travels in the room
// event; every client applies the same number, so the draws happen once, here, from the world's
// seeded source.
#include <cstdint>
#include <optional>

#include "assets/objectpool/PoolTables.h"
#include "battle/field/AttributeUtil.h"
#include "battle/ports/EnemyHitPorts.h"
#include "battle/ports/TurnPresentationPorts.h"
#include "engine/math/Vector.h"

namespace Engine {
class Random;
}

namespace Ovani::EnemyDamageRules {

// The hit effects of an enemy hit.
namespace Effects {
inline constexpr EffectID Hit = EffectID(1);
inline constexpr EffectID CriticalHit = EffectID(5);
inline constexpr EffectID MissHit = EffectID(30);
inline constexpr EffectID BulletPlasmaHit = EffectID(65);
inline constexpr EffectID WeaknessHit = EffectID(74);
inline constexpr EffectID KillerHit = EffectID(75);
inline constexpr EffectID ResisttanceHit = EffectID(182);
inline constexpr EffectID PenetrateNormalHit = EffectID(183);
inline constexpr EffectID PenetrateWeaknessHit = EffectID(184);
inline constexpr EffectID PenetrateResisttanceHit = EffectID(185);
inline constexpr EffectID PenetrateKillerHit = EffectID(186);
}  // namespace Effects

namespace Sounds {
inline constexpr int32_t se_no_damage = 50000;
inline constexpr int32_t se_ball_hit = 50014;
inline constexpr int32_t se_ball_hit_drive = 50015;
inline constexpr int32_t se_btl_critical_hit = 50016;
inline constexpr int32_t se_sp_ball_hit = 50023;
inline constexpr int32_t se_bumper = 60003;
}  // namespace Sounds

inline constexpr int32_t kBallSkillNormal = 1;
inline constexpr ObjectID kBulletUnionVorch = ObjectID(9);

// A ball's chance: its card's rate for the normal ball, the card's special-move rate otherwise.
constexpr float BallCriticalProbability(int32_t ballSkillID, float cardCriticalRate, float specialMoveCriticalRate) {
    return ballSkillID == kBallSkillNormal ? cardCriticalRate : specialMoveCriticalRate;
}

// A bullet's chance: the special shot's rate when it uses it, else its skill effect's rate in
// thousandths, else none; the union vorch bullet is never critical.
float BulletCriticalProbability(ObjectID bulletKind, bool isUseSpecialShotParam, float specialShotCriticalRate,
                                std::optional<uint32_t> skillEffectCriticalRate);

// A chance of 0 never draws (and never spends a draw); 1 always hits.
bool RollCritical(float probability, Engine::Random& random);

// What the enemy's damage change makes of a base: only a base of 1 or more is scaled, and the
// scaled value is at least 1.
struct DamageChange {
    bool enabled = false;
    float rate = 1.0f;
    int32_t Apply(int32_t base) const;
};

// The damage sent for attack power P at combo rate C (per mille) and spread S in [0, 50): the
// base trunc(P x C / 1000) through the damage change, times 1 + S / 1000. Products are worked
// out in 64 bits and the results clamped to the int range, since union vorch powers are large.
int32_t EnemyDamageValue(int64_t attackPower, uint32_t comboAttackRate, int32_t spread, const DamageChange& change = {});
// The same with a fresh spread drawn from the world's source.
int32_t RollEnemyDamage(int64_t attackPower, uint32_t comboAttackRate, Engine::Random& random, const DamageChange& change = {});
// A given power without the combo rate.
int32_t RollCustomDamage(int64_t attackPower, Engine::Random& random, const DamageChange& change = {});

// The hit effect of a damage type: the bouncing (or any bullet's) column or the piercing one.
EffectID HitEffect(AttributeUtil::DamageType type, bool piercing);

// The base hit sound; enemy kinds may choose their own.
constexpr int32_t HitSound(bool isCritical, bool isForceTransfix) {
    return isCritical ? Sounds::se_btl_critical_hit : isForceTransfix ? Sounds::se_ball_hit_drive : Sounds::se_ball_hit;
}

// Piercing as the attacker and the enemy see it.
struct Penetration {
    bool enabled = false;  // the attacker has a penetration level
    int32_t level = 0;
};
// The enemy resists the attacker's piercing.
constexpr bool IsImmuneTransfix(const Penetration& attacker, bool enemyImmune, int32_t enemyLevel) {
    if (!attacker.enabled || enemyImmune) return enemyImmune;
    return attacker.level < enemyLevel;
}
// The ball bounces off the enemy; otherwise it passes through.
constexpr bool IsBallReflect(bool ballReflect, bool enemyReflect, const Penetration& ball, bool enemyImmune, int32_t enemyLevel) {
    return (ballReflect && enemyReflect) || IsImmuneTransfix(ball, enemyImmune, enemyLevel);
}

// The ball kinds that live on after their time is up: a lifeless ball of any other kind ends on
// the first enemy it meets that gives no special-shot charge.
namespace BallKinds {
inline constexpr ObjectID RepeatedlyHit = ObjectID(159);
inline constexpr ObjectID LifeConsumptionBall = ObjectID(177);
inline constexpr ObjectID AdrenalineRushBall = ObjectID(178);
inline constexpr ObjectID TimeIncrease = ObjectID(224);
}  // namespace BallKinds
constexpr bool IsBuzzerBeaterDeathOnEnemy(bool isBuzzerBeater, ObjectID ballKind, uint32_t enemySsChargeValue) {
    return isBuzzerBeater && enemySsChargeValue == 0 && ballKind != BallKinds::LifeConsumptionBall &&
           ballKind != BallKinds::AdrenalineRushBall && ballKind != BallKinds::TimeIncrease &&
           ballKind != BallKinds::RepeatedlyHit;
}

// The heading of a ball bouncing off an enemy, in degrees of yaw: its forward reflected on the
// contact normal, flat. The normal is taken flat and unit; a contact without one (the ball's
// centre inside the enemy's) uses the way from the enemy to the ball's position behind it. None
// when the ball already moves away from the contact: it keeps its course.
std::optional<float> EnemyBounceYaw(const Engine::Vector3& forward, const Engine::Vector3& contactNormal,
                                    const Engine::Vector3& ballPosition, const Engine::Vector3& enemyPosition);

// The enemy manager's hit stops by the size of the enemy's HP gauge.
enum class HpGaugeSize : int32_t { Invalid = 0, SS = 1, S = 2, M = 3, L = 4 };
struct HitStopTimes {
    float notCritical = 0.02f;
    float criticalSS = 0.1f;
    float criticalS = 0.1f;
    float criticalM = 0.2f;
    float criticalL = 0.3f;
    float Get(bool isCritical, HpGaugeSize size) const;
};

// The enemy manager's camera shakes of a normal and a critical hit (a value of 0 takes the ball's
// own). A normal hit's shake has no time of its own unless every hit shakes.
struct HitCameraShakes {
    BattlePorts::CameraShake normal{0.1f, 0.3f, 0.05f};
    BattlePorts::CameraShake critical{0.1f, 0.3f, 0.05f};
    bool isAlwaysHitCameraShake = true;
    BattlePorts::CameraShake Get(bool isCritical) const;
};

// The camera shake of a ball's hit on an enemy: the enemies' own settings, else the defaults above.
BattlePorts::CameraShake HitCameraShake(const BattlePorts::IEnemyHitSettings* settings, bool isCritical);

}  // namespace Ovani::EnemyDamageRules
