#pragma once
// What the room's events ask of the field objects, the object registry and the balls. Objects
// are named in events only by guid: the room finds them through the registries below and takes
// them as the kind it needs (dynamic_cast to the interface); a missing object or one of another
// kind is left alone. Given by the battle through the world (World::Provide).
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Guid.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "net/ports/BattleIds.h"

namespace Ovani {
struct BallParam;
}

namespace Ovani::Network::Ports {

class IEffectItem;

// Every object on the field.
class IFieldObject {
public:
    virtual ~IFieldObject() = default;
    virtual Engine::Guid guid() const = 0;
    virtual Engine::Vector3 position() const = 0;
    virtual bool IsState(ObjectState state) const = 0;
    // Adds to the hit-stop timer while the object is active.
    virtual void AddHitStopTimer(float time) = 0;
    // A one-shot sound panned by the object's place on the screen.
    virtual void PlayOneShotPan(SoundID soundId, float volRate) = 0;
};

// The registry of field objects and their creation on every client (ObjectManager).
class IObjectRegistry {
public:
    virtual ~IObjectRegistry() = default;
    // The first registered object with the guid, or null.
    virtual IFieldObject* Find(const Engine::Guid& guid) = 0;
    // Creates and registers the object; `customParam` is the creator's JSON text (null when it
    // had none), already checked to be well-formed and within bounds.
    virtual void EntrySub(const Engine::Guid& guid, int32_t objectId, int32_t objectTypeId, const Engine::Vector3& position,
                          const Engine::Vector3& rotation, int32_t viewID, int32_t networkPlayerID,
                          const std::optional<std::string>& customParam, int32_t enemyGroupIndexA, int32_t enemyRootDataIndexA,
                          bool isResume) = 0;
    virtual void EntryChildSub(const Engine::Guid& parentGuid, const Engine::Guid& guid, int32_t objectId, int32_t objectTypeId,
                               const Engine::Vector3& position, const Engine::Vector3& rotation, int32_t viewID,
                               int32_t networkPlayerID, const std::optional<std::string>& customParam) = 0;
    // Removes the first registered object with the guid and destroys it; nothing when none.
    virtual void DestroySub(const Engine::Guid& guid) = 0;
    // An effect on this client only.
    virtual void EffectCreateDelay(EffectID effectId, const Engine::Vector3& position, const Engine::Vector3& rotation,
                                   const Engine::Vector3& scale, float delay, bool bChangeColor, const Engine::Color32& changeColor) = 0;
};

// A ball's interpolation of the positions the turn player streams.
class IPositionInterpolator {
public:
    virtual ~IPositionInterpolator() = default;
    // Ignored on the turn player and when not later than the last sample.
    virtual void AddTimePosition(float time, const Engine::Vector3& position) = 0;
};

class IBall : public virtual IFieldObject {
public:
    virtual JudgeID judgeID() const = 0;
    virtual void set_judgeID(JudgeID judge) = 0;
    virtual int32_t life() const = 0;
    // The rotation as Euler angles (degrees) and the rotation speed, as BallInfo sends them.
    virtual Engine::Vector3 eulerAngles() const = 0;
    virtual Engine::Vector3 rotationSpeed() const = 0;
    virtual IPositionInterpolator& positionInterpolator() = 0;
    // Acts on Wait, Move, Jump, Attack, Dead and Sleep.
    virtual void ChangeState(ObjectState state) = 0;
    // A received BallParam, on a client that does not have the turn.
    virtual void OnUpdateParameters(const BallParam& param) = 0;
    virtual void DecTransfixCounterSub() = 0;
    // The piercing ends: no count left, no entry in the ball manager.
    virtual void ClearTransfixCounterSub() = 0;
    // The special move's time is over (a ball without one has nothing to end).
    virtual void EndSpecialMoveSub() {}
    virtual void Warp(const Engine::Vector3& position, const Engine::Vector3& direction) = 0;
    virtual void Brake() = 0;
    virtual void SlowDown() = 0;
    // The miss-judgement deck damage and the ball's damage hit stop.
    virtual void MissJudgeDamage() = 0;
    // Keeps an obstacle's hit effect with the ball.
    virtual void AddObstacleHitEffect(IEffectItem* effect) = 0;
};

class IBallManager {
public:
    virtual ~IBallManager() = default;
    virtual IBall* Find(const Engine::Guid& guid) = 0;
    // The first controlled ball, or null.
    virtual IBall* CurrentBall() = 0;
    virtual int ControlBallCount() const = 0;
    // Every ball's state; on the turn player it also raises BallState for all balls.
    virtual void ChangeStateAll(ObjectState state) = 0;
    // On the turn player only, raises DestroyObject for every ball.
    virtual void DestroyAll() = 0;
    virtual void InitShotAll() = 0;
    virtual void SetNextDispScaleRateAll(float dispScaleRate, float delayTime) = 0;
};

}  // namespace Ovani::Network::Ports
