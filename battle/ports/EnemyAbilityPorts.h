#pragma once
// What the enemies read of the current ball's abilities as a hit lands: the combo it adds, its
// damage rates and its special-move gauge rise, and the hit information the abilities see.
// Provided by the ability manager; without abilities the rates are 1 and the bonuses 0.
#include <cstdint>
#include <optional>

namespace Ovani {
enum class AttributeID : int32_t;
enum class BulletShooterType : int32_t;
}  // namespace Ovani

namespace Ovani::BattlePorts {

class IEnemyAbilityRates {
public:
    virtual ~IEnemyAbilityRates() = default;
    virtual uint32_t AbilityComboCount() const = 0;
    virtual float AbilityCriticalDamageRate() const = 0;
    virtual float AbilitySpecialMoveDamageRate() const = 0;
    virtual float AbilityPlayerSkillDamageRate() const = 0;
    virtual int32_t AbilitySpecialMoveGageRise() const = 0;
    virtual float AbilitySpecialMoveGageRiseRate() const = 0;
    // The hit of an object on an enemy, recorded and made current for the abilities: a bullet's
    // shooter and skill effect (a player skill's otherwise), the attack and both attributes.
    struct Hit {
        bool isCritical = false;
        BulletShooterType shooterType{};
        uint32_t entrySkillEffectID = 0;
        int32_t attackPower = 0;
        AttributeID hitAttribute{};
        AttributeID targetAttribute{};
    };
    // Returns the hit as now current; the caller sends it with the damage (EnemyHitRecord.h).
    virtual Hit RegisterInEnemyHitDictionary(const Hit& hit) = 0;
    // The hit being resolved (a multi-hit's blows carry it), or none.
    virtual std::optional<Hit> CurrentHit() const = 0;
};

}  // namespace Ovani::BattlePorts
