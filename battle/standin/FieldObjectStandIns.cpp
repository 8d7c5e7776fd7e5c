/*
 * Builds the field's items and obstacles in code and resets an item's state for each use.
 * StandInKinds gives the table that ties an object id to a type, a template address, a builder and
 * a pool type. The builders go through Kind, which puts tag, layer, collider and controller on a
 * new scene object. The item's own methods work on its holder and takers, which decide the place
 * it reports at a barrier and whether it is compared there.
 */
#include "battle/standin/FieldObjectStandIns.h"
#include "battle/actuator/BulletManager.h"

#include "battle/field/ObjectSetUp.h"

#include "battle/enemy/EnemyManager.h"
#include "battle/standin/AppearStandIns.h"
#include "battle/field/BallManager.h"
#include "battle/field/BallNormalController.h"

#include <algorithm>
#include <string>

#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/ports/BattlePorts.h"
#include "net/ports/BattleUiPorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

using Framework::Utility::ObjectPool::PoolType;

// An item taken again from the pool still carries its last use: a leftover taker would keep
// IsComparedAtBarriers() false, and a leftover holder could make BarrierPosition() report zero for
// an item lying free.
void ItemStandIn::Initialize() {
    ObjectBaseController::Initialize();
    isHit = true;
    takers.clear();
    heldBy = Engine::Guid();
}

void ItemStandIn::Start() {
    ObjectBaseController::Start();
    isHit = true;
}

// The whole && chain is the condition, so zero is given only while the item has a holder and its
// transform hangs under a parent. With the holder at (3, 0, 5) on one client and (3.2, 0, 5) on
// another, both report (0, 0, 0) and agree. A holder id without a parent still gives the real
// position.
Engine::Vector3 ItemStandIn::BarrierPosition() const {
    return heldBy != Engine::Guid() && transformCache() && transformCache()->parent() ? Engine::Vector3() : position();
}

namespace {

template <class C, class Shape>
Engine::SceneObject* Kind(Engine::Scene& scene, const char* name, const char* tag, LayerID layer, bool body) {
    Engine::SceneObject* o = scene.CreateObject(name);
    o->set_tag(tag);
    o->set_layer(static_cast<int>(layer));
    if (body) o->AddComponent<Engine::Rigidbody>()->isKinematic = true;
    o->AddComponent<Shape>();
    // Added last, so the collider is already on the object when the controller arrives.
    o->AddComponent<C>();
    return o;
}

Engine::Templates::Builder Obstacle() {
    return [](Engine::Scene& scene) {
        Engine::SceneObject* o = Kind<ObstacleStandIn, Engine::BoxCollider>(scene, "ObstacleStandIn", "Obstacle", LayerID::Default, false);
        o->GetComponent<Engine::BoxCollider>()->size = Engine::Vector3(2.0f, 2.0f, 2.0f);
        return o;
    };
}

}  // namespace

const std::vector<ObjectKind>& StandInKinds() {
    // Built once, on the first call, and const from then on, so callers may keep the reference.
    static const std::vector<ObjectKind> kinds = [] {
        std::vector<ObjectKind> k = {
            {StandInIDs::SkillPanel, ObjectTypeID::Item, "standin/skillpanel",
             [](Engine::Scene& s) {
                 Engine::SceneObject* o =
                     Kind<SkillPanelStandIn, Engine::BoxCollider>(s, "SkillPanelStandIn", "Item", LayerID::Item, false);
                 // The panel shares its tag and layer with the plain items; the contact group sets
                 // its collider apart.
                 o->GetComponent<Engine::BoxCollider>()->contactGroup = static_cast<uint32_t>(ContactGroupID::SkillPanel);
                 return o;
             },
             PoolType::Temporary},
            {StandInIDs::Item, ObjectTypeID::Item, "standin/item",
             [](Engine::Scene& s) { return Kind<ItemStandIn, Engine::SphereCollider>(s, "ItemStandIn", "Item", LayerID::Item, false); },
             PoolType::Temporary},
        };
        // Every obstacle kind the contacts tell apart, each under its own id.
        for (ObjectID id : {ObjectIDs::Obstacle_SlowDownFloor_Circle, ObjectIDs::Obstacle_WarpHole, ObjectIDs::Obstacle_VortexField,
                            ObjectIDs::Obstacle_MagnetField, ObjectIDs::Obstacle_WindZoneRadial,
                            ObjectIDs::Obstacle_WindZoneDirectional, ObjectIDs::Obstacle_DamageWall,
                            ObjectIDs::Obstacle_SlowDownFloor_Square, ObjectIDs::Obstacle_Spike, ObjectIDs::Obstacle_Cyclone,
                            ObjectIDs::Obstacle_SpiderWeb1, ObjectIDs::Obstacle_TimePenaltyWall}) {
            // One address serves all these ids, which works because Obstacle() returns the same
            // builder for each.
            k.push_back({id, ObjectTypeID::Placement, "standin/obstacle", Obstacle(), PoolType::Temporary});
        }
        // The lit lamp's light area: balls pass through it; the light zone it holds reveals.
        k.push_back({ObjectID(204), ObjectTypeID::Placement, "standin/ghostlightarea",
                     [](Engine::Scene& s) {
                         Engine::SceneObject* o = Kind<GhostLightAreaObstacleStandIn, Engine::SphereCollider>(
                             s, "GhostLightAreaObstacleStandIn", "Obstacle", LayerID::Default, false);
                         o->GetComponent<Engine::SphereCollider>()->isTrigger = true;
                         return o;
                     },
                     PoolType::Temporary});
        // The supply kinds a quest's rates draw, each the plain item under its own id.
        for (ObjectID id : {SupplyItemKinds::UnionSoul, SupplyItemKinds::RecoverHpMedium, SupplyItemKinds::RecoverHpSmall,
                            SupplyItemKinds::RecoverHpLarge, SupplyItemKinds::ShotEnergy}) {
            // The builder leaves supply at false, so isSupplyItem() answers true only once the
            // flag is set on the made item.
            k.push_back({id, ObjectTypeID::Item, "standin/item",
                         [](Engine::Scene& s) {
                             return Kind<ItemStandIn, Engine::SphereCollider>(s, "ItemStandIn", "Item", LayerID::Item, false);
                         },
                         PoolType::Temporary});
        }
        return k;
    }();
    return kinds;
}

}  // namespace Ovani::Battle
