#pragma once
// What the room's events ask of the skills, the abilities and the bullets. Given by the battle
// through the world.
#include <cstdint>
#include <optional>

#include "net/ports/BattleIds.h"
#include "net/room/events/EventRecords.h"

namespace Ovani::Network::Ports {

class IItem;
class IBall;
class IFieldObject;

class ISkillManager {
public:
    virtual ~ISkillManager() = default;
    // Runs the actuator of that enemy skill with the received record.
    virtual void ActuateEnemySkill(int32_t enemySkillID, const ActuateSkillParam& param) = 0;
    // Queues a picked-up item with the ball that took it (null: a player took it).
    virtual void Enqueue(IItem* item, IBall* ball) = 0;
    // Runs at most one queued skill-panel pick-up.
    virtual void ExecQue() = 0;
    // Drops what is queued (a ball's play has ended).
    virtual void ClearQue() = 0;
};

// A bullet as the contacts of the field see it.
class IBullet {
public:
    virtual ~IBullet() = default;
    // Fired by an enemy.
    virtual bool IsEnemy() const = 0;
    virtual bool isDisableCollider() const = 0;
    // A stay contact hits only while this is set; the hit clears it.
    virtual bool IsJudgeCollision() const = 0;
    virtual void set_IsJudgeCollision(bool judge) = 0;
    // A bullet without a penetration level looks ahead at no enemy.
    virtual bool EneblePenetrationLevel() const = 0;
};

class IAbilityManager {
public:
    virtual ~IAbilityManager() = default;
    // The hit information that abilities read; set before a damage is applied.
    virtual void set_EnemyHitInfomation(const std::optional<EnemyHitInfomation>& info) = 0;
    virtual void StartAbilityTimer(AbilityTriggerID trigger) = 0;
    // A new turn begins: the battle's first turn is over, and the turn's next shot is a first shot.
    virtual void NotifyNextTurn() {}
};

inline constexpr AbilityTriggerID kAbilityTriggerJustShot = static_cast<AbilityTriggerID>(4);
inline constexpr AbilityTriggerID kAbilityTriggerServiceShot = static_cast<AbilityTriggerID>(5);
inline constexpr AbilityTriggerID kAbilityTriggerFirstShot = static_cast<AbilityTriggerID>(6);

class IBulletManager {
public:
    virtual ~IBulletManager() = default;
    // Appends the touch position for the lock-on and meteor bullets.
    virtual void SetTouchInfomation(const TouchInfomationParameter& touchInfomation) = 0;
    // Every bullet leaves the field (for the whole room when called on the host).
    virtual void RemoveAll(bool isDestroy) { (void)isDestroy; }
    // Some live bullet's performance still holds the skill phase open.
    virtual bool IsAnyOneFadeFlag() const { return false; }
    // Some live bullet's performance holds the skill phase open under a skill effect type that
    // does not let skill time run down (any but an active buff): it holds the special balls' time.
    virtual bool IsAnyFadingBulletHoldingSkillTime() const { return IsAnyOneFadeFlag(); }
};

}  // namespace Ovani::Network::Ports
