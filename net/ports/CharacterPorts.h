#pragma once
// What the room's events ask of the characters on the field (players, enemies, event characters,
// placement objects) and of the player manager. Given by the battle through the world.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/Vector.h"
#include "net/ports/FieldObjectPorts.h"
#include "net/room/events/EventRecords.h"

namespace Ovani::Network::Ports {

class IBall;

class ICharacter : public virtual IFieldObject {
public:
    virtual void set_groundHeight(float height) = 0;
    virtual void set_isHit(bool isHit) = 0;
    virtual void set_attackedAttributeID(AttributeID attribute) = 0;
    virtual void set_IsCritical(bool isCritical) = 0;
    virtual void set_isAddBulltetCount(bool isAdd) = 0;
    // The rapid multi-hit settings.
    virtual void set_randaNum(int32_t num) = 0;
    virtual void set_randaInterval(float interval) = 0;
    virtual void set_randalaunchSpeed(float speed) = 0;
    // The whole damage array of a multi-hit, one entry per phase (an entry may be null).
    virtual void set_EnemyDamageParameters(const std::vector<std::optional<EnemyDamageParameter>>& parameters) = 0;
    virtual void Reappear() = 0;
    virtual void SetMoveIndex(int32_t moveIndex) = 0;
    virtual void StateChange(ObjectState state) = 0;
    virtual void StateChange(ObjectState state, int32_t damage, const Engine::Vector3& addForce, bool afterRemove) = 0;
    virtual void Damage(int32_t damage, const Engine::Vector3& addForce, bool isChangeDamage, bool isChangeDead) = 0;
    virtual void RandaDamage(int32_t damage, const Engine::Vector3& addForce, bool isChangeState) = 0;
    virtual void Disappear(bool afterRemove) = 0;
};

class IPlayer : public virtual ICharacter {
public:
    // The swing, with the guards of the local entry; `ball` may be null.
    virtual void Attack(bool isFlickReturn, IBall* ball, float param) = 0;
    virtual void Move(const Engine::Vector3& position) = 0;
    virtual void set_isMoveContinue(bool isMoveContinue) = 0;
    // The rotation of these Euler angles (degrees).
    virtual void set_eulerAngles(const Engine::Vector3& eulerAngles) = 0;
    virtual void set_DragDirection(const Engine::Vector2& direction) = 0;
    // The turn player's position at a change of its stick or as its run ends.
    virtual void SyncMovePosition(const Engine::Vector3& position) = 0;
    // Where the next swing is made from and aimed at, as the turn player saw it.
    virtual void set_swingPlace(const Engine::Vector3& position, const Engine::Vector3& target) = 0;
};

// The timing judge's guide of the turn player: its zones on the ground.
class IJudgeGuide {
public:
    virtual ~IJudgeGuide() = default;
    // The distance from the ball to the just zone.
    virtual float GetJustDistance(const IBall& ball) const = 0;
    // Whether the ball touches the zone's check range from outside it.
    virtual bool IsCheckCollisionOutSideRange(const IBall& ball) const = 0;
};

class IPlayerManager {
public:
    virtual ~IPlayerManager() = default;
    // The character of the player who has the turn, or null.
    virtual IPlayer* myPlayerController() = 0;
    // The judge guide of that character, or null.
    virtual IJudgeGuide* judgeGuide() = 0;
};

}  // namespace Ovani::Network::Ports
