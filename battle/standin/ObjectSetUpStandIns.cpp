// The set-up by type the stand-in managers share with the kinds to come: a player's slot, its
// character and costume from its player id and its room name; an enemy's obstacles, linked to
// the enemy that placed them; a placement object's records.
#include <fmt/format.h>

#include <algorithm>
#include <any>
#include <limits>
#include <optional>
#include <string>

#include "battle/field/ObjectManager.h"
#include "battle/field/ObjectSetUp.h"
#include "battle/field/ObstacleObjectBase.h"
#include "battle/player/PlayerBaseController.h"
#include "battle/player/PlayerManager.h"
#include "battle/ports/QuestDataPorts.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/standin/FieldManagerStandIns.h"
#include "battle/standin/FieldObjectStandIns.h"
#include "data/master/EnemyRecords.h"
#include "data/master/MasterDataManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/json/JsonUtility.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

namespace {

// A kind's record when the text holds one; no text is no record.
template <class T>
bool ReadRecordParam(const std::optional<std::string>& text, std::any& param, std::string& why) {
    param.reset();
    if (!text || text->empty()) return true;
    T record;
    if (!ParseCreateParam(*text, record, why)) return false;
    param = std::move(record);
    return true;
}

}  // namespace

bool PlayerManagerStandIn::ReadCreateParam(const std::optional<std::string>& text, std::any& param, std::string& why) const {
    param.reset();
    // A player made without a parameter is still registered (and reported at its set-up).
    if (!text || text->empty()) return true;
    const std::optional<PlayerCreateParam> p = PlayerCreateParam::FromJson(*text);
    if (!p) {
        why = "the player's creation parameter is not a player record";
        return false;
    }
    param = *p;
    return true;
}

void PlayerManagerStandIn::SetUpObject(ObjectBaseController& object, const std::any& param, bool isResume) {
    KindManagerStandIn::SetUpObject(object, param, isResume);
    auto* player = dynamic_cast<PlayerBaseController*>(&object);
    const auto* p = std::any_cast<PlayerCreateParam>(&param);
    if (!p) {
        Engine::Debug::LogError("customParam is null");
        if (player) player->Wait();
        return;
    }
    const PlayerIdParts parts = SplitPlayerId(p->PlayerId);
    const auto* quest = world_.Find<Ports::IBattleQuestData>();
    SetUpPlayer record{object.guid(), p->OrderIndex, p->PlayerId, parts.characterId, parts.costumeId,
                       std::string(quest ? quest->PlayerName(p->OrderIndex) : std::string_view())};
    if (player) {
        player->orderIndex = record.orderIndex;
        player->playerId = record.playerId;
        player->playerCharacterId = record.characterId;
        player->playerCostumeId = record.costumeId;
        player->userName = record.userName;
        player->Wait();
    }
    setUpPlayers.push_back(std::move(record));
}


namespace {
// What an obstacle child's set-up reads: its record and its master row's values.
struct ObstacleSetUpParam {
    ObstacleCreateChildParam record;
    ObstacleParameter parameter;
};
}  // namespace

bool PlacementObjectManagerStandIn::ReadChildParamOf(ObjectID objectID, const std::optional<std::string>& text,
                                                     std::any& param, std::string& why) const {
    param.reset();
    if (!text) return true;
    if (text->empty()) {
        why = "an obstacle child needs its record";
        return false;
    }
    ObstacleSetUpParam p;
    if (!ParseCreateParam(*text, p.record, why)) return false;
    // The record comes from a peer: its row must be one of ours and build this very kind.
    const auto* master = Master::MasterDataManager::Instance();
    const auto row = master ? master->GetEnemyObstacle(p.record.ObstacleId) : nullptr;
    if (!row) {
        why = fmt::format("no enemy obstacle {}", p.record.ObstacleId);
        return false;
    }
    if (static_cast<ObjectID>(row->ObjectId) != objectID) {
        why = fmt::format("enemy obstacle {} builds object {}, not {}", p.record.ObstacleId, row->ObjectId,
                          static_cast<int32_t>(objectID));
        return false;
    }
    p.parameter = ObstacleParameterOf(row->Param1, row->Param2);
    param = p;
    return true;
}

void PlacementObjectManagerStandIn::LinkChild(ObjectBaseController& child, ObjectBaseController& parent, const std::any& param) {
    auto* obstacle = dynamic_cast<ObstacleStandIn*>(&child);
    const auto* p = std::any_cast<ObstacleSetUpParam>(&param);
    if (!obstacle || !p) {
        parent.AddChild(&child);
        child.SetParentObject(&parent);
        return;
    }
    obstacle->obstacleInfo = p->record.ObstacleInfo;
    obstacle->targetGroups = p->record.ObstacleInfo.TargetGroupIndices;
    obstacle->SetObstacleParameter(p->record.ObstacleId, p->parameter);
    auto* enemy = dynamic_cast<EnemyBaseController*>(&parent);
    if (!enemy) {
        // Only an enemy holds obstacles: one without is taken off at once.
        Engine::Debug::LogWarning(fmt::format("PlacementObjectManager: the parent {} of obstacle {} is not an enemy; it is removed",
                                              parent.guid().ToString(), obstacle->guid().ToString()));
        obstacle->CheckExistsSameObstacle();
        return;
    }
    enemy->AddChild(obstacle);
    enemy->AddObstacleTableID(p->record.ObstacleId, *obstacle);
    obstacle->SetParentObject(enemy);
    obstacle->parentEnemyGroup = enemy->groupIndex;
    // One obstacle of a kind per enemy, the first placed: a like one placed again is taken off
    // and brings a hidden one back.
    obstacle->CheckExistsSameObstacle();
    // In a room the others build it from the creation, maybe in the frame the turn player's next
    // barrier arrival completes a barrier there; standing at once, it is on their field there as it
    // is on the turn player's, which built it frames before.
    if (AppNetworkManager::Of(world_).IsMultiplay()) obstacle->StandAtOnce();
}

void PlacementObjectManagerStandIn::StashObstacle(Ports::IObstacle* obstacle) {
    auto* o = dynamic_cast<ObstacleObjectBaseController*>(obstacle);
    if (!o) return;
    o->Disappear(false);
    obstacleStashLists.emplace_back(o);
}

void PlacementObjectManagerStandIn::RestoreObstacle() {
    std::vector<Engine::Ref<ObstacleObjectBaseController>> stash;
    stash.swap(obstacleStashLists);
    AppNetworkManager& room = AppNetworkManager::Of(world_);
    // The others bring theirs back when the turn player's state changes reach them.
    if (!room.IsMyTurn()) return;
    for (const auto& ref : stash) {
        ObstacleObjectBaseController* o = ref.get();
        if (!o || o->isDestroying() || o->IsState(ObjectState::Appear)) continue;
        o->IsRestore = true;
        room.CharacterStateChange(*o, ObjectState::Appear, 0, false, std::nullopt, static_cast<int32_t>(AttributeID::None), false);
    }
}

void PlacementObjectManagerStandIn::DisAppearAll() {
    AppNetworkManager& room = AppNetworkManager::Of(world_);
    if (!room.IsMyTurn()) return;
    for (const auto& ref : objects()) {
        ObjectBaseController* o = ref.get();
        // One already on its way out is not asked for again.
        if (!o || o->isDestroying() || o->IsState(ObjectState::DisAppear)) continue;
        room.CharacterStateChange(*o, ObjectState::DisAppear, 0, false, std::nullopt, static_cast<int32_t>(AttributeID::None), true);
    }
}

// ----- placement objects -----------------------------------------------------------------------

bool PlacementObjectManagerStandIn::ReadCreateParam(const std::optional<std::string>& text, std::any& param,
                                                    std::string& why) const {
    return ReadRecordParam<PlacementObjectCreateParam>(text, param, why);
}

void PlacementObjectManagerStandIn::SetUpObject(ObjectBaseController& object, const std::any& param, bool isResume) {
    KindManagerStandIn::SetUpObject(object, param, isResume);
    const auto* p = std::any_cast<PlacementObjectCreateParam>(&param);
    if (!p) return;
    object.sceneObject()->transform()->set_localScale(p->Scale);
    if (auto* placement = dynamic_cast<ObstacleStandIn*>(&object)) {
        placement->moves = p->MoveParamItem;
        placement->moving = !p->MoveParamItem.MoveParams.empty();
        placement->StateChange(placement->moving ? ObjectState::Move : ObjectState::Wait);
    }
}

}  // namespace Ovani::Battle
