#pragma once
// What the room's events ask of the skills, the abilities and the bullets. Given by the battle
// through the world.
#include <cstdint>
#include <optional>

#include "net/ports/BattleIds.h"
#include "net/room/events/EventRecords.h"

namespace Ovani::Network::Ports {

class ISkillManager {
public:
    virtual ~ISkillManager() = default;
    // Runs the actuator of that enemy skill with the received record.
    virtual void ActuateEnemySkill(int32_t enemySkillID, const ActuateSkillParam& param) = 0;
};

class IAbilityManager {
public:
    virtual ~IAbilityManager() = default;
    // The hit information that abilities read; set before a damage is applied.
    virtual void set_EnemyHitInfomation(const std::optional<EnemyHitInfomation>& info) = 0;
    virtual void StartAbilityTimer(AbilityTriggerID trigger) = 0;
};

inline constexpr AbilityTriggerID kAbilityTriggerServiceShot = static_cast<AbilityTriggerID>(5);
inline constexpr AbilityTriggerID kAbilityTriggerFirstShot = static_cast<AbilityTriggerID>(6);

class IBulletManager {
public:
    virtual ~IBulletManager() = default;
    // Appends the touch position for the lock-on and meteor bullets.
    virtual void SetTouchInfomation(const TouchInfomationParameter& touchInfomation) = 0;
};

}  // namespace Ovani::Network::Ports
