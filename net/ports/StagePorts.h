#pragma once
// What the room's events ask of the stage field: items and skill panels, placement objects and
// obstacles, effects, the background's signatures and walls, and the game camera. Given by the
// battle through the world.
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/RecycledFrames.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "net/ports/CharacterPorts.h"

namespace Engine {
class Renderer;
}  // namespace Engine

namespace Ovani::Network::Ports {

class IEnemy;

// An effect made by the effect manager.
class IEffectItem {
public:
    virtual ~IEffectItem() = default;
    // Stops it playing (an effect already over stays so).
    virtual void Stop() {}
    // Plays it again from its start.
    virtual void Play() {}
    // Whether it has stopped or played to its end.
    virtual bool isStop() const { return false; }
    // Moves it to a world position (an effect flying along a path).
    virtual void SetPosition(const Engine::Vector3& /*position*/) {}
    // Shows or hides it, kept as it is (a beam hidden once it has struck, destroyed later).
    virtual void SetActive(bool /*active*/) {}
    // The size-over-lifetime multipliers of its particle systems whose module is on (a beam
    // stretched to the length it must reach); nothing for an effect without that changer.
    virtual void SetSizeOverLifetimeModuleConstantMax(const Engine::Vector3& /*size*/) {}
    // The material of an attribute's colour (2 red .. 6 purple) on its particle renderers, for an
    // effect with that changer; any other attribute keeps its own colours.
    virtual void SetMaterial(int32_t /*attribute*/) {}
    // Its size (a charge that grows from nothing and shrinks away) and its opacity, 0 to 1
    // (hidden under a performance and shown again, as it stands).
    virtual void SetLocalScale(const Engine::Vector3& /*scale*/) {}
    virtual void SetAlpha(float /*alpha*/) {}
    // Whether its particle systems start over when they end (a mark that stays while its laser
    // sweeps).
    virtual void SetLoop(bool /*isLoop*/) {}
    // The widths of its trails scaled by `scale` (a funnel's trail follows the funnel's size).
    virtual void SetScaleTrailWidth(float /*scale*/) {}
    // Each renderer of the scene objects under it named `objectName`, hidden ones too, as the
    // effect's tree stands now: depth first, children in order, each before its own children,
    // its root left out. A model part found so is one caller paints (a hat in its owner's
    // colour); an effect of particles alone has none.
    virtual void VisitRenderers(std::string_view /*objectName*/, const std::function<void(Engine::Renderer&)>& /*visit*/) {}
};

class IEffectManager {
public:
    virtual ~IEffectManager() = default;
    virtual IEffectItem* Create(EffectID effectId, const Engine::Vector3& position, const Engine::Vector3& rotation,
                                const Engine::Vector3& scale, std::string_view layerName) = 0;
    // Under `parent` when given (null: none).
    virtual IEffectItem* CreateWithParent(EffectID effectId, IFieldObject* parent, const Engine::Vector3& positionOffset,
                                          const Engine::Vector3& rotationOffset, const Engine::Vector3& localScale,
                                          std::string_view layerName) = 0;
    // After `delay` seconds (at once when 0), on layer "TransparentFX", tinted when asked.
    virtual void CreateDelay(EffectID effectId, const Engine::Vector3& position, const Engine::Vector3& rotation,
                             const Engine::Vector3& scale, float delay, bool bChangeColor, const Engine::Color32& changeColor) = 0;
    // Gives an effect made here back: stopped first when `isStop` (its particles play out),
    // else cleared; removed at once when `isNow`, else at the manager's next update. Nothing for
    // none. The item is not to be used afterwards.
    virtual void Destroy(IEffectItem* item, bool isStop, bool /*isNow*/) {
        if (item && isStop) item->Stop();
    }
};

class IItem : public virtual IFieldObject {
public:
    virtual bool isSkillItem() const = 0;
    // A supply item (heal, gauge): a ball passes through it without taking it.
    virtual bool isSupplyItem() const = 0;
    // `taker` may be null.
    virtual void GetItem(IFieldObject* taker) = 0;
    // Taken as a pick-up: the turn player's client tells the room, which has every client take
    // it (GetItem). An item without a pick-up of its own does nothing.
    virtual void Get(IFieldObject* /*taker*/) {}
};

// A skill panel on the field.
class ISkillItem : public virtual IItem {
public:
    virtual int32_t cardIndex() const = 0;
    virtual void PairingEnemy(IEnemy* enemy) = 0;
    // Its sealer has died: it can be taken again, at its full size on the floor.
    virtual void UnPairingEnemy() { PairingEnemy(nullptr); }
};

class IItemManager {
public:
    virtual ~IItemManager() = default;
    // The skill panels on the field, in list order, in recycled storage: asked at many turns.
    using SkillItems = Engine::RecycledFrames::Vector<ISkillItem*>;
    virtual SkillItems skillItemLists() = 0;
    // Where the next turn's items go, worked out from the last ball position; a manager without
    // a layout has none.
    virtual std::vector<Engine::Vector3> NextItemPositions() { return {}; }
    // The last ball position lies outside the item area (a guide arrow points the way).
    virtual bool IsLastBallPositionOutOfRange() const { return false; }
    // The turn ball has ended: its skill panels leave the field (the turn player's client removes
    // them for all). A manager without panels has nothing to remove.
    virtual void RemoveSkillItemAll() {}
    // Takes an item off the field for every client (the turn player's client asks). A manager
    // without items has nothing to take.
    virtual void Destroy(IItem* /*item*/) {}
};

class IObstacle : public virtual ICharacter {
public:
    // Gives the ball the obstacle's hit-stop time when it is above 0.
    virtual void ObstacleHitBallStop(IBall* ball) = 0;
    // The obstacle's deck damage, with its effect.
    virtual void DamagePlayer(bool isEffectCreate) = 0;
    // Whether the ball resists this obstacle (an ability of the ball breaks or ignores it).
    virtual bool IsObstacleResistant(IBall* ball) = 0;
};
class IObstacleWarpHole : public virtual IObstacle {
public:
    // The heading a ball leaves this hole with when it is the entered one (zero: the ball keeps
    // its own). Only the turn player's client asks, and the warp's event carries the answer, so
    // a hole that draws its heading draws once for the room.
    virtual Engine::Vector3 HoleOutDirection() const = 0;
    // The target groups of the hole's obstacle information (empty: none).
    virtual std::vector<int32_t> TargetGroupIndices() const = 0;
    // The group index of the enemy the hole belongs to, or -1 when its parent is no enemy.
    virtual int32_t ParentEnemyGroupIndex() const = 0;
};
class IObstacleMagnetField : public virtual IObstacle {
public:
    virtual void Shrink() = 0;
    virtual bool IsActive() const = 0;
    // One enemies' turn has passed (a field that grows back after some turns counts them).
    virtual void UpdateTurnEvent() = 0;
};
class IObstacleVortexField : public virtual IObstacle {
public:
    virtual float vortexPower() const = 0;
};
// A wind zone: its power, and for a directional zone the way the wind blows (flat, unit).
class IObstacleWindZone : public virtual IObstacle {
public:
    virtual float windPower() const = 0;
    virtual Engine::Vector3 windDirection() const = 0;
};
class IObstacleDamageWall : public virtual IObstacle {};
class IObstacleSpike : public virtual IObstacle {};
class IObstacleTimePenaltyWall : public virtual IObstacle {
public:
    virtual void DecTime(IBall* ball) = 0;
};
class IObstacleCyclone : public virtual IObstacle {
public:
    virtual void CatchBall(IBall* ball) = 0;
    virtual void ReceivePacket_KickoutBall(IBall* ball, const Engine::Vector3& position, const Engine::Vector3& forward,
                                           float speedPower) = 0;
    virtual bool IsAbleToCatchBall(IBall* ball) = 0;
    // The turn player's kick-out of the held ball at a wall or enemy contact.
    virtual void SendPacket_KickOutBall(IBall* ball, const Engine::Vector3& contactPoint, const Engine::Vector3& contactNormal) = 0;
};

class IPlacementObjectManager {
public:
    virtual ~IPlacementObjectManager() = default;
    virtual IFieldObject* Find(const Engine::Guid& guid) = 0;
    virtual void StashObstacle(IObstacle* obstacle) = 0;
    // On the turn player, raises CharacterStateChange (Appear) for each stashed obstacle; always
    // empties the stash.
    virtual void RestoreObstacle() = 0;
    // The live placement objects of one object kind, in list order.
    virtual std::vector<IFieldObject*> GetPlacementObjectListById(int32_t objectId) = 0;
    // The enemies' turn has come: every magnet field counts it (on every client).
    virtual void UpdatePlacementObjectTurnEvent() = 0;
    // The wave's field is cleared: every placement object leaves for good (the turn player's
    // client asks, through the room, so that each client's leaves at the same step).
    virtual void DisAppearAll() {}
};

// The background's floor signatures and its final-wave object.
class IBGFinalWave {
public:
    virtual ~IBGFinalWave() = default;
    virtual void End() = 0;
};
class IBGSignature {
public:
    virtual ~IBGSignature() = default;
    virtual IBGFinalWave* finalWaveController() = 0;
    virtual void Begin(BGSignatureID singnatureID, bool isAutoInActive) = 0;
    virtual void End(BGSignatureID singnatureID) = 0;
    // Whether the signature still plays; a background that cannot tell has finished at once.
    virtual bool IsPlaying(BGSignatureID singnatureID) const {
        (void)singnatureID;
        return false;
    }
};
class IBGFenceWall {
public:
    virtual ~IBGFenceWall() = default;
    virtual void Show(float showTime) = 0;
};
class IBGDamageWall {
public:
    virtual ~IBGDamageWall() = default;
    virtual IBGFenceWall* currentFenceWallController() = 0;
    virtual float showTime() const = 0;
    // The back line's safe counter: at 1 it answers true and stays 1, above 1 it counts down
    // and answers false.
    virtual bool DecSafeCount() = 0;
};
// A ground shadow: a disc on the floor under its caster.
struct CircleShadow {
    float x, z, radius;
};

class IGameBackground {
public:
    virtual ~IGameBackground() = default;
    virtual IBGSignature* bgSignatureController() = 0;
    virtual IBGDamageWall* bgDamageWallController() = 0;
    virtual void SetDamageWallPosition(const Engine::Vector3& position) = 0;
    virtual void SetDamageWallSafeCount(int32_t count) = 0;
    // The ground shadows of the field objects, rebuilt every frame.
    virtual bool useCircleShadow() const = 0;
    virtual void ClearCircleShadow() = 0;
    virtual void RegisterCircleShadow(float x, float z, float radius) = 0;
    // The whole list at once, in order: as cleared and registered one by one (equal shadows
    // count once), which a background that keeps the last list may do with less.
    virtual void SetCircleShadows(std::span<const CircleShadow> shadows) {
        ClearCircleShadow();
        for (const CircleShadow& s : shadows) RegisterCircleShadow(s.x, s.z, s.radius);
    }
};

// The stage's collision range, inside its four bounding walls: a ball whose life has run out
// beyond it is ended at once.
class IStageCollisionRange {
public:
    virtual ~IStageCollisionRange() = default;
    // True outside the range, and on a wall's centre line.
    virtual bool IsOutOfRang(const Engine::Vector3& position) const = 0;
};

class IGameCamera {
public:
    virtual ~IGameCamera() = default;
    virtual void EndBlur(bool isForce) = 0;
};

// The battle's cameras: the pick of the game camera, its late move, the colour filter of the
// game image and the projection of the current camera.
class IGameCameraManager {
public:
    // Where the game camera stands and what it sees: kept in a snapshot, since the return
    // shot's bullet time moves it and the resumed turn must see the field as it was.
    struct CameraPose {
        Engine::Vector3 position{};
        Engine::Quaternion rotation = Engine::Quaternion::identity();
        float fieldOfView = 60.0f;
    };
    virtual ~IGameCameraManager() = default;
    virtual CameraPose SaveCamera() const = 0;
    virtual void LoadCamera(const CameraPose& pose) = 0;
    virtual void UpdateGameCamera(float deltaTime) = 0;
    virtual void LateUpdateGameCamera(float deltaTime) = 0;
    virtual void UpdateFilterColor(const Engine::Color& color) = 0;
    // The current camera's screen point (pixels, origin bottom left) of a world point, times
    // the camera controller's render scale, and the screen size in pixels.
    virtual Engine::Vector3 WorldToScreenPoint(const Engine::Vector3& position) const = 0;
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
};

}  // namespace Ovani::Network::Ports
