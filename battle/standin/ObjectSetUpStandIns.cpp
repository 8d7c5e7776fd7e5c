// The set-up by type the stand-in managers share with the kinds to come: a player's slot, its
// character and costume from its player id and its room name; an enemy's creation record, its
// boss marking from the wave and the children its kind brings, made by the turn player's client
// and linked to their parent on every client.
#include <fmt/format.h>

#include <algorithm>
#include <any>
#include <limits>
#include <optional>
#include <string>

#include "battle/field/ObjectManager.h"
#include "battle/field/ObjectSetUp.h"
#include "battle/player/PlayerBaseController.h"
#include "battle/player/PlayerManager.h"
#include "battle/ports/QuestDataPorts.h"
#include "battle/standin/BasicEnemyStandIn.h"
#include "battle/standin/FieldManagerStandIns.h"
#include "battle/standin/FieldObjectStandIns.h"
#include "data/master/EnemyRecords.h"
#include "data/master/MasterDataManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/json/JsonUtility.h"
#include "engine/scene/SceneObject.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

namespace {

constexpr Engine::JsonLimits kEnemyParamLimits{1024, 4, 16};

template <class T>
bool ParseEnemyParam(const std::string& text, T& out, std::string& why) {
    try {
        out = Engine::JsonUtility::FromJson<T>(text, kEnemyParamLimits);
    } catch (const std::exception& e) {
        why = e.what();
        return false;
    }
    return true;
}

// The master parameter's life (held to the int range; 1 without a row) and attribute.
std::pair<int32_t, AttributeID> LifeAndAttribute(uint32_t enemyParameterTableID) {
    const auto* master = Master::MasterDataManager::Instance();
    const auto parameter = master ? master->GetEnemyParameter(enemyParameterTableID) : nullptr;
    if (!parameter) return {1, AttributeID::None};
    return {static_cast<int32_t>(std::min<uint32_t>(parameter->MaxLife, std::numeric_limits<int32_t>::max())),
            static_cast<AttributeID>(parameter->Attribute)};
}

ObjectID KindOf(uint32_t enemyParameterTableID) {
    const auto* master = Master::MasterDataManager::Instance();
    const auto parameter = master ? master->GetEnemyParameter(enemyParameterTableID) : nullptr;
    return parameter ? static_cast<ObjectID>(parameter->EnemyTableId) : ObjectID::Invalid;
}

template <class T>
const std::vector<T>& Items(const std::optional<std::vector<T>>& list) {
    static const std::vector<T> kNone;
    return list ? *list : kNone;
}

int32_t ClampedSum(int32_t a, int32_t b) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{a} + b, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// What a set-up reads from its parameter: the record and the formation slot it names.
struct EnemySetUpParam {
    EnemyCreateParam record;
    size_t slot = 0;
};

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
                       quest ? quest->PlayerName(p->OrderIndex) : std::string()};
    if (player) {
        player->orderIndex = record.orderIndex;
        player->playerId = record.playerId;
        player->playerCharacterId = record.characterId;
        player->userName = record.userName;
        player->Wait();
    }
    setUpPlayers.push_back(std::move(record));
}

EnemyCreateParam EnemyManagerStandIn::CreateParamOf(const AppearSlot& slot) const {
    EnemyCreateParam p;
    p.EnemyGroupIndex = slot.group;
    p.EnemyRootDataIndex = slot.root;
    p.EnemySlotIndex = slot.slot;
    p.EnemyParameterTableID = slot.info.EnemyParameterTableID;
    p.Level = slot.info.Level;
    p.LevelAtk = slot.info.LevelAtk;
    p.ChildOffsetPosition = slot.childOffset;
    // The stand-in formation moves nobody and draws no moves, so no enemy is held or seeded.
    return p;
}

bool EnemyManagerStandIn::ReadCreateParam(const std::optional<std::string>& text, std::any& param, std::string& why) const {
    param.reset();
    // No record: a child (linked afterwards) or a restored enemy.
    if (!text || text->empty()) return true;
    EnemySetUpParam p;
    if (!ParseEnemyParam(*text, p.record, why)) return false;
    const EnemyCreateParam& r = p.record;
    const auto it = std::find_if(appearSlots.begin(), appearSlots.end(), [&](const AppearSlot& s) {
        return s.group == r.EnemyGroupIndex && s.root == r.EnemyRootDataIndex && s.slot == r.EnemySlotIndex;
    });
    if (it == appearSlots.end()) {
        why = fmt::format("no formation slot {}/{}/{} in this wave", r.EnemyGroupIndex, r.EnemyRootDataIndex, r.EnemySlotIndex);
        return false;
    }
    // The slot's enemy is this client's own wave data: a record naming another is not of this wave.
    if (it->info.EnemyParameterTableID != r.EnemyParameterTableID) {
        why = fmt::format("formation slot {}/{}/{} holds enemy parameter {}, not {}", r.EnemyGroupIndex, r.EnemyRootDataIndex,
                          r.EnemySlotIndex, it->info.EnemyParameterTableID, r.EnemyParameterTableID);
        return false;
    }
    p.slot = static_cast<size_t>(it - appearSlots.begin());
    param = p;
    return true;
}

void EnemyManagerStandIn::SetUpObject(ObjectBaseController& object, const std::any& param, bool isResume) {
    auto* enemy = dynamic_cast<BasicEnemyStandIn*>(&object);
    const auto* p = std::any_cast<EnemySetUpParam>(&param);
    if (!p) {
        // A restored enemy without a record is registered by the resume; a child now, as a child,
        // and linked to its parent next.
        if (!isResume) KindManagerStandIn::SetUpObject(object, param, isResume);
        return;
    }
    const EnemyCreateParam& r = p->record;
    const AppearSlot& slot = appearSlots[p->slot];
    Engine::Debug::Log(fmt::format("EntrySub EnemyCreateParam: {} {} {}", r.EnemyGroupIndex, r.EnemyRootDataIndex, r.ObjectRandSeed));
    KindManagerStandIn::SetUpObject(object, param, isResume);
    if (!enemy) return;
    const auto [life, attribute] = LifeAndAttribute(r.EnemyParameterTableID);
    enemy->SetUp(life, attribute, r.EnemyGroupIndex, r.EnemyRootDataIndex, Items(slot.info.TurnAttackInfoArray));
    enemy->kind = slot.kind;
    enemy->isMovePaused = r.IsMovePaused;
    enemy->objectRandSeed = r.ObjectRandSeed;
    enemy->enemyParameterTableID = r.EnemyParameterTableID;
    enemy->level = r.Level;
    enemy->levelAtk = r.LevelAtk;
    enemy->moveParamItem = slot.moveParamItem;
    enemy->obstacleTableIDs = slot.info.EnemyObstacleTableIDArray;
    enemy->obstacleInfos = slot.info.ObstacleInfoArray;
    enemy->reserveObstacleIDs = slot.info.ReserveEnemyObstacleIDs;
    enemy->activeAttackInfos = slot.info.ActiveAttackInfoArray;
    enemy->turnAttackWorks.assign(enemy->turnAttacks.size(), EnemyTurnAttackWork{});
    enemy->totalLife = enemy->life;
    SetUpMarkingAndChildren(*enemy, slot);
}

bool EnemyManagerStandIn::ReadChildParam(const std::optional<std::string>& text, std::any& param, std::string& why) const {
    param.reset();
    if (!text || text->empty()) {
        why = "a child enemy needs its record";
        return false;
    }
    EnemyChildCreateParam p;
    if (!ParseEnemyParam(*text, p, why)) return false;
    param = p;
    return true;
}

void EnemyManagerStandIn::LinkChild(ObjectBaseController& object, ObjectBaseController& parentObject, const std::any& param) {
    auto* child = dynamic_cast<BasicEnemyStandIn*>(&object);
    const auto* p = std::any_cast<EnemyChildCreateParam>(&param);
    if (!child || !p) return;
    const auto [life, attribute] = LifeAndAttribute(p->EnemyParameterTableID);
    child->SetUp(life, attribute, child->groupIndex, child->rootIndex, {});
    child->kind = KindOf(p->EnemyParameterTableID);
    child->enemyParameterTableID = p->EnemyParameterTableID;
    child->level = p->Level;
    child->levelAtk = p->LevelAtk;
    child->totalLife = child->life;
    // Only an enemy is a child's parent.
    auto* parent = dynamic_cast<BasicEnemyStandIn*>(&parentObject);
    if (!parent) {
        Engine::Debug::LogWarning(fmt::format("EnemyManager: the parent {} of {} is not an enemy; it stands alone",
                                              parentObject.guid().ToString(), child->guid().ToString()));
        return;
    }
    child->SetParentObject(parent);
    child->parentGuid = parent->guid();
    child->groundHeight = child->appearPosition.y;
    parent->AddChild(child);
    parent->totalLife += child->life;
    // A cube's children are of its group and stand with it in the formation.
    if (parent->kind == static_cast<ObjectID>(30)) {
        child->groupIndex = parent->groupIndex;
        if (HasGroup(child->groupIndex)) formation[static_cast<size_t>(child->groupIndex)].enemies.push_back(child->guid());
    }
}

void EnemyManagerStandIn::CreateChild(BasicEnemyStandIn& parent, const Table::List<Table::EnemyObjectChildIDInfo>& children,
                                      const Engine::Vector3& childOffsetPosition) {
    parent.childOffsetPosition = childOffsetPosition;
    // Children are asked for by their parent on the client that holds the turn; the others
    // receive them as child-creation events after their parent's.
    ObjectManager* registry = ObjectManager::Instance();
    if (!registry || !children || !AppNetworkManager::Of(world_).IsMyTurn()) return;
    for (const Table::EnemyObjectChildIDInfo& c : *children) {
        const EnemyChildCreateParam record{c.EnemyParameterTableID, c.Level, c.LevelAtk};
        registry->EntryChild(&parent, StandInIDs::BasicEnemy, ObjectTypeID::Enemy,
                             ChildPosition(parent.appearPosition, childOffsetPosition, c.OffsetPosition), c.OffsetRotation, 0,
                             Engine::JsonUtility::ToJson(record));
    }
}

void EnemyManagerStandIn::SetUpMarkingAndChildren(BasicEnemyStandIn& enemy, const AppearSlot& slot) {
    const Table::WaveItem* w = wave();
    // Only a group-dead wave asks whether the kind hides its life gauge.
    bool hidesLifeGauge = false;
    if (w && w->WaveClearCondition == WaveClearConditions::GroupDead && slot.kind != ObjectID::Invalid) {
        const auto* master = Master::MasterDataManager::Instance();
        const auto record = master ? master->GetEnemy(static_cast<uint32_t>(slot.kind)) : nullptr;
        hidesLifeGauge = record && record->IsHideLifeGauge;
    }
    enemy.bossMarking = w ? DecideBossMarking(*w, slot.group, slot.kind, hidesLifeGauge) : BossMarking{};
    // The formation's own boss flag counts as well; either way the boss is listed once.
    if ((slot.isBoss || enemy.bossMarking.bossGauge) &&
        std::find(bossList.begin(), bossList.end(), enemy.guid()) == bossList.end()) {
        bossList.push_back(enemy.guid());
    }
    // A boss's life counts towards the formation's boss total.
    if (enemy.bossMarking.bossGauge) bossEnemyTotalLife = ClampedSum(bossEnemyTotalLife, enemy.life);
    const auto& children = slot.info.ChildObjectArray;
    if (!children || children->empty()) return;
    enemy.childIdInfos = children;
    enemy.childCreation = ChildCreationOf(slot.kind);
    if (enemy.childCreation == EnemyChildCreation::None) return;
    childRequests.push_back({enemy.guid(), enemy.childCreation, children->size(), slot.childOffset});
    CreateChild(enemy, children, slot.childOffset);
}

}  // namespace Ovani::Battle
