#pragma once
// What a boss's charged-attack bullet reads of the boss that shoots it: how far the charge has
// come (0..1), whether the boss called it off, where its attack locator stands, whether it is
// still standing, and the boss's note that its attack bullet is out. The bosses that charge
// implement it.
#include "engine/math/Vector.h"

namespace Ovani::Battle {

class IEnemyChargeShooter {
public:
    virtual ~IEnemyChargeShooter() = default;
    virtual float ChargeRate() const = 0;
    virtual bool IsChargeCancel() const = 0;
    virtual Engine::Vector3 AttackLocatorPosition() const = 0;
    virtual Engine::Vector3 ShooterEulerAngles() const = 0;
    // Its life is gone or it is leaving the field.
    virtual bool IsDownOrDisappearing() const = 0;
    virtual void SetIsExiseActiveSkillAttackBullet(bool exists) = 0;
};

}  // namespace Ovani::Battle
