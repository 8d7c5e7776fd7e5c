// What an enemy's appearance brings, and the obstacles it owns: the turn player's client places those of
// its slot as the enemy's children; every client records them as they are linked.
#include <fmt/format.h>

#include <string>
#include <vector>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyObstacleEntry.h"
#include "battle/field/ObjectManager.h"
#include "battle/field/ObstacleObjectBase.h"
#include "data/master/EnemyRecords.h"
#include "data/master/MasterDataManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/json/JsonUtility.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/extensions/OptionalList.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

namespace {
using Framework::Items;
}  // namespace

void EnemyBaseController::AppearContent() {
    SetLifeGaugeDeathIcons();
    SetTargetMarker();
    ReappearTurnAttack();
    EntryObstacles();
}

void EnemyBaseController::EntryObstacles() {
    if (!AppNetworkManager::Of(sceneObject()->world()).IsMyTurn()) return;
    if (obstacleInfos && !obstacleInfos->empty()) {
        for (const Table::EnemyObstacleInfo& info : *obstacleInfos) {
            EntryObstacle(info.EnemyObstacleTableID, ObstacleInfoParam{info.EnemyObstacleTableID, Items(info.TargetGroupIndices)});
        }
        return;
    }
    for (const uint32_t id : Items(obstacleTableIDs)) EntryObstacle(id, ObstacleInfoParam{});
}

void EnemyBaseController::EntryResumedObstacles() {
    if (IsEnemyFlags(EnemyFlags::DisAppeared) || !AppNetworkManager::Of(sceneObject()->world()).IsMyTurn()) return;
    if (skillAddObstacleTableID != 0) {
        EntryObstacle(skillAddObstacleTableID, ObstacleInfoParam{});
        return;
    }
    EntryObstacles();
}

void EnemyBaseController::EntryObstacle(uint32_t obstacleTableID, const ObstacleInfoParam& info) {
    // Every client runs the skills that place obstacles, and the creation goes through the room:
    // a second sender (the host while another seat has the turn) would make a second obstacle,
    // and each client would keep whichever of the two reached it first, under different Guids.
    if (!sceneObject() || !AppNetworkManager::Of(sceneObject()->world()).IsMyTurn()) return;
    const auto* master = Master::MasterDataManager::Instance();
    const auto row = master ? master->GetEnemyObstacle(obstacleTableID) : nullptr;
    ObjectManager* registry = ObjectManager::Instance();
    if (!row || row->ObjectId == 0 || !registry) return;
    registry->EntryChild(this, static_cast<ObjectID>(row->ObjectId), ObjectTypeID::Placement, position(),
                         sceneObject()->transform()->rotation().eulerAngles(), 0,
                         Engine::JsonUtility::ToJson(ObstacleCreateChildParam{obstacleTableID, info}));
}

namespace {

// The row's object, or 0 when nothing is to be placed (each refusal logged); the checks both
// entries make before anything is built.
int32_t PlaceableObstacleObject(EnemyBaseController& enemy, uint32_t obstacleTableID, const Engine::Guid& guid, const char* caller) {
    const auto* master = Master::MasterDataManager::Instance();
    const auto row = master ? master->GetEnemyObstacle(obstacleTableID) : nullptr;
    if (!row) {
        Engine::Debug::LogWarning(fmt::format("{}: ID：{} のEnemyObstacleTableIDは存在しません。処理をスキップします。", caller, obstacleTableID));
        return 0;
    }
    ObjectManager* registry = ObjectManager::Instance();
    if (row->ObjectId == 0 || !registry || !enemy.sceneObject()) return 0;
    // The Guid comes in a room message: one that is empty or already names an object would make
    // two objects answer to it.
    if (guid == Engine::Guid::Empty() || registry->FindObject(guid)) {
        Engine::Debug::LogError(fmt::format("{}: Guid {} は使えません。処理をスキップします。", caller, guid.ToString()));
        return 0;
    }
    return row->ObjectId;
}

}  // namespace

ObjectBaseController* EntryObstacleWithoutBroadcast(EnemyBaseController& enemy, uint32_t obstacleTableID, const Engine::Guid& guid,
                                                    const std::optional<Engine::Vector3>& position,
                                                    const std::optional<Engine::Vector3>& rotation) {
    const int32_t objectId = PlaceableObstacleObject(enemy, obstacleTableID, guid, "EntryObstacleWithoutBroadcast");
    if (objectId == 0) return nullptr;
    return ObjectManager::Instance()->BuildChild(
        enemy.guid(), guid, static_cast<ObjectID>(objectId), ObjectTypeID::Placement, position.value_or(enemy.position()),
        rotation.value_or(enemy.sceneObject()->transform()->rotation().eulerAngles()),
        Engine::JsonUtility::ToJson(ObstacleCreateChildParam{obstacleTableID, ObstacleInfoParam{}}));
}

ObjectBaseController* EntryObstacleOfTurn(EnemyBaseController& enemy, uint32_t obstacleTableID, const Engine::Guid& guid,
                                          const Engine::Vector3& position, const Engine::Vector3& rotation) {
    if (!enemy.sceneObject()) return nullptr;
    AppNetworkManager& room = AppNetworkManager::Of(enemy.sceneObject()->world());
    if (!room.IsMultiplay()) return EntryObstacleWithoutBroadcast(enemy, obstacleTableID, guid, position, rotation);
    const int32_t objectId = PlaceableObstacleObject(enemy, obstacleTableID, guid, "EntryObstacleOfTurn");
    if (objectId == 0) return nullptr;
    // The room's creation of a child runs here at once and on the others as it reaches them.
    room.CreateChildObject(enemy.guid(), guid, objectId, static_cast<int32_t>(ObjectTypeID::Placement), position, rotation,
                           Engine::JsonUtility::ToJson(ObstacleCreateChildParam{obstacleTableID, ObstacleInfoParam{}}));
    return ObjectManager::Instance()->FindObject(guid);
}

void EnemyBaseController::AddObstacleTableID(uint32_t obstacleTableID, ObstacleObjectBaseController& obstacle) {
    // Placed again by a resume: its hidden mark is the record's, which the obstacle reads.
    if (isObstacleResume) {
        obstacle.IsResume = true;
        return;
    }
    if (addObstacle) {
        hideObstacle = false;
        return;
    }
    skillAddObstacleTableID = obstacleTableID;
    addObstacle = true;
    hideObstacle = false;
}


}  // namespace Ovani::Battle
