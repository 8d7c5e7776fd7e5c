#pragma once
// Field object kinds standing in for the obstacles and items until their own kinds are built:
// enough of each for the contact rules to meet them. Each is an object of the
// field with the tag and collider the rules read, and the kind table below names their
// templates the way the field's own kinds are named.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "battle/actuator/BulletBaseController.h"
#include "battle/field/ObjectBaseController.h"
#include "battle/field/ObstacleObjectBase.h"
#include "battle/field/ObjectSetUp.h"
#include "battle/field/ObjectKinds.h"
#include "engine/core/RecycledFrames.h"
#include "net/ports/CharacterPorts.h"
#include "net/ports/EnemyPorts.h"
#include "net/ports/SkillPorts.h"
#include "net/ports/StagePorts.h"

namespace Ovani::Battle {

// The battle's own ports and the room's under one name, so this header sits with battle/ports.
namespace Ports {
using namespace ::Ovani::Network::Ports;
}

// The object ids of the stand-ins (the obstacles keep their real ids).
namespace StandInIDs {
inline constexpr ObjectID Item = ObjectID(9003);
}  // namespace StandInIDs

// One class for every obstacle kind: which one it is comes from its object id.
class ObstacleStandIn final : public ObstacleObjectBaseController,
                              public virtual Ports::IObstacleWarpHole,
                              public virtual Ports::IObstacleMagnetField,
                              public virtual Ports::IObstacleVortexField,
                              public virtual Ports::IObstacleCyclone {
public:
    // Its moves from its creation record: it moves when it has any, else waits.
    PlacementMoveParamItem moves;
    bool moving = false;
    bool resistant = false;
    bool magnetActive = true;
    float vortex = 1.0f;
    std::vector<int32_t> targetGroups;
    int32_t parentEnemyGroup = -1;

    void ObstacleHitBallStop(Ports::IBall*) override {}
    void DamagePlayer(bool) override {}
    bool IsObstacleResistant(Ports::IBall*) override { return resistant; }
    Engine::Vector3 HoleOutDirection() const override { return forward(); }
    std::vector<int32_t> TargetGroupIndices() const override { return targetGroups; }
    int32_t ParentEnemyGroupIndex() const override { return parentEnemyGroup; }
    void Shrink() override {}
    bool IsActive() const override { return magnetActive; }
    // The enemies' turns it has counted (a magnet field's growing back is not built here).
    int turnEvents = 0;
    void UpdateTurnEvent() override { ++turnEvents; }
    float vortexPower() const override { return vortex; }
    void CatchBall(Ports::IBall*) override {}
    void ReceivePacket_KickoutBall(Ports::IBall*, const Engine::Vector3&, const Engine::Vector3&, float) override {}
    bool IsAbleToCatchBall(Ports::IBall*) override { return false; }
    void SendPacket_KickOutBall(Ports::IBall*, const Engine::Vector3&, const Engine::Vector3&) override {}
};

class ItemStandIn final : public ObjectBaseController, public virtual Ports::IItem {
public:
    bool supply = false;
    int32_t appearPositionIndex = 0;  // the supply spot it stands on
    // Who took it (null: a player); an item is taken once. On recycled storage, as every item has it.
    Engine::RecycledFrames::Vector<Ports::IFieldObject*> takers;
    bool isSkillItem() const override { return false; }
    bool isSupplyItem() const override { return supply; }
    // The holder it hangs on (empty: none); a held item is taken with its holder's death.
    Engine::Guid heldBy;
    void GetItem(Ports::IFieldObject* taker) override;
    // On the turn player's client: the room's item-get (1037), which has every client take it.
    void Get(Ports::IFieldObject* taker) override;
    // It waits on the field from its making on (taken again from the pool too): a holder leaving
    // with its formation takes a waiting item away, and the barriers compare what waits.
    void Initialize() override;
    void Start() override;
    // Held, it stands where its holder stands, whose own line gives that place: each client moves
    // the holder on its own clock. Once taken it lies where it fell, on each client its own
    // place, and is no longer compared.
    Engine::Vector3 BarrierPosition() const override;
    bool IsComparedAtBarriers() const override { return takers.empty(); }
    // Its suspend record: the item record with its spot (written with the item manager's side).
    // A held item writes none: its spot would name the wave's first, where a resume would set it
    // down beside the one its resumed holder asks for again; nor does a taken one.
    void StackInterruptedData() override;
    void LoadInterruptedData(const std::string& originText) override;
};

// The lit lamp's light area (obstacle 204) until the obstacles are built: a place that balls pass
// through, holding the lamp's light zone (the bullet that reveals).
class GhostLightAreaObstacleStandIn final : public ObstacleObjectBaseController {
public:
    void ObstacleHitBallStop(Ports::IBall*) override {}
    void DamagePlayer(bool) override {}
    bool IsObstacleResistant(Ports::IBall*) override { return false; }
};

// The stand-ins' kinds, in the form of the field's kind table.
const std::vector<ObjectKind>& StandInKinds();


}  // namespace Ovani::Battle
