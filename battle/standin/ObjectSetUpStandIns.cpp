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
#include "battle/field/ObstacleObjectBase.h"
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
#include "engine/scene/Transform.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

namespace {

// Creation records come from peers: small, shallow (a placement's move positions sit five deep),
// short arrays.
constexpr Engine::JsonLimits kParamLimits{4096, 6, 64};

template <class T>
bool ParseParam(const std::string& text, T& out, std::string& why) {
    try {
        out = Engine::JsonUtility::FromJson<T>(text, kParamLimits);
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

// A kind's record when the text holds one; no text is no record.
template <class T>
bool ReadRecordParam(const std::optional<std::string>& text, std::any& param, std::string& why) {
    param.reset();
    if (!text || text->empty()) return true;
    T record;
    if (!ParseParam(*text, record, why)) return false;
    param = std::move(record);
    return true;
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
        player->playerCostumeId = record.costumeId;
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
    // The slot's moves are every client's own wave data; the stand-in formation holds nobody's
    // movement and draws no moves, so no enemy is held or seeded.
    return p;
}

bool EnemyManagerStandIn::ReadCreateParam(const std::optional<std::string>& text, std::any& param, std::string& why) const {
    param.reset();
    // No record: a child (linked afterwards) or a restored enemy.
    if (!text || text->empty()) return true;
    EnemySetUpParam p;
    if (!ParseParam(*text, p.record, why)) return false;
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
    // It walks its slot's moves from where it stands, on every client from the same steps; the
    // turn player's client starts each next step for all (held while its movement is paused).
    enemy->set_IsMovePaused(r.IsMovePaused);
    if (slot.moveParamItem) enemy->SetMoveParamItem(*slot.moveParamItem);
    // One with steps stands ready and sets off from its next update.
    if (enemy->move.HasSteps()) enemy->Wait();
    enemy->obstacleTableIDs = slot.info.EnemyObstacleTableIDArray;
    enemy->obstacleInfos = slot.info.ObstacleInfoArray;
    enemy->reserveObstacleIDs = slot.info.ReserveEnemyObstacleIDs;
    enemy->activeAttackInfos = slot.info.ActiveAttackInfoArray;
    enemy->turnAttackWorks.assign(enemy->turnAttacks.size(), EnemyTurnAttackWork{});
    enemy->totalLife = enemy->life;
    SetUpMarkingAndChildren(*enemy, slot);
    // A formation enemy stands on the field as soon as it is set up: what its appearance brings
    // (its marker, its countdowns, its obstacles) comes now. Its state is left as the set-up gave
    // it: a state taken inside its creation would be this client's alone until the creation has
    // reached the others, and the room's barriers count an object once it has one.
    enemy->AppearContent();
}

bool EnemyManagerStandIn::ReadChildParam(const std::optional<std::string>& text, std::any& param, std::string& why) const {
    param.reset();
    if (!text || text->empty()) {
        why = "a child enemy needs its record";
        return false;
    }
    EnemyChildCreateParam p;
    if (!ParseParam(*text, p, why)) return false;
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
    // Its kind's master row says whether it shows a life gauge.
    const auto* master = Master::MasterDataManager::Instance();
    const auto record = master && child->kind != ObjectID::Invalid ? master->GetEnemy(static_cast<uint32_t>(child->kind)) : nullptr;
    child->isHideLifeGauge = record && record->IsHideLifeGauge;
    if (!child->isHideLifeGauge) {
        child->maxlife = child->life;
        child->AddLifeGauge();
    }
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
    child->Appear();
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
    if (enemy.bossMarking.waveClearTarget) enemy.enemyFlags |= BasicEnemyStandIn::kFlagWaveClearTarget;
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
    // As many children as its slot lists: what a stacking parent holds at most.
    enemy.defaultChildObjectNum = static_cast<int32_t>(children->size());
    childRequests.push_back({enemy.guid(), enemy.childCreation, children->size(), slot.childOffset});
    CreateChild(enemy, children, slot.childOffset);
}

// ----- an enemy's obstacles ----------------------------------------------------------------------

void BasicEnemyStandIn::Appear() {
    CharacterBaseController::Appear();
    ++appearCount;
    // The stand-in's appearance has no performance: it stands, hittable, and waits, with its
    // marker, its countdowns from their intervals and its obstacles.
    isHit = true;
    Wait();
    AppearContent();
}

void BasicEnemyStandIn::AppearContent() {
    SetTargetMarker();
    ReappearTurnAttack();
    EntryObstacles();
}

void BasicEnemyStandIn::EntryObstacles() {
    if (!AppNetworkManager::Of(sceneObject()->world()).IsMyTurn()) return;
    if (obstacleInfos && !obstacleInfos->empty()) {
        for (const Table::EnemyObstacleInfo& info : *obstacleInfos) {
            EntryObstacle(info.EnemyObstacleTableID, ObstacleInfoParam{info.EnemyObstacleTableID, Items(info.TargetGroupIndices)});
        }
        return;
    }
    for (const uint32_t id : Items(obstacleTableIDs)) EntryObstacle(id, ObstacleInfoParam{});
}

void BasicEnemyStandIn::EntryResumedObstacles() {
    if ((enemyFlags & kFlagDisAppeared) != 0 || !AppNetworkManager::Of(sceneObject()->world()).IsMyTurn()) return;
    if (skillAddObstacleTableID != 0) {
        EntryObstacle(skillAddObstacleTableID, ObstacleInfoParam{});
        return;
    }
    EntryObstacles();
}

void BasicEnemyStandIn::EntryObstacle(uint32_t obstacleTableID, const ObstacleInfoParam& info) {
    const auto* master = Master::MasterDataManager::Instance();
    const auto row = master ? master->GetEnemyObstacle(obstacleTableID) : nullptr;
    ObjectManager* registry = ObjectManager::Instance();
    if (!row || row->ObjectId == 0 || !registry) return;
    registry->EntryChild(this, static_cast<ObjectID>(row->ObjectId), ObjectTypeID::Placement, position(),
                         sceneObject()->transform()->rotation().eulerAngles(), 0,
                         Engine::JsonUtility::ToJson(ObstacleCreateChildParam{obstacleTableID, info}));
}

void BasicEnemyStandIn::AddObstacleTableID(uint32_t obstacleTableID, ObstacleObjectBaseController& obstacle) {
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
    if (!ParseParam(*text, p.record, why)) return false;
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
    auto* enemy = dynamic_cast<BasicEnemyStandIn*>(&parent);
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

// ----- the resume's notices ----------------------------------------------------------------------

namespace {
template <class Each>
void EachLiveEnemy(const ObjectTypeManager& manager, Each each) {
    for (const auto& ref : manager.objects()) {
        if (auto* e = dynamic_cast<BasicEnemyStandIn*>(ref.get()); e && !e->IsDisAppeared()) each(*e);
    }
}
}  // namespace

void EnemyManagerStandIn::UpdateDecreaseObstacleLifeTurn() {
    EachLiveEnemy(*this, [](BasicEnemyStandIn& e) {
        std::vector<ObstacleObjectBaseController*> obstacles;
        for (ObjectBaseController* child : e.ChildObjectArray()) {
            if (auto* o = dynamic_cast<ObstacleObjectBaseController*>(child)) obstacles.push_back(o);
        }
        for (ObstacleObjectBaseController* o : obstacles) o->DecreaseLifeTurn();
    });
}

void EnemyManagerStandIn::SetMovePausedAll(bool isPaused) {
    isMovePausedAll = isPaused;
    EachLiveEnemy(*this, [isPaused](BasicEnemyStandIn& e) {
        e.set_IsMovePaused(isPaused);
        e.isMovePaused = isPaused;
    });
}

void EnemyManagerStandIn::NotifyFinishedCreateObject() {
    EachLiveEnemy(*this, [](BasicEnemyStandIn& e) { e.resumeNotices.push_back("created"); });
}

void EnemyManagerStandIn::NotifyFinishedEnemyPositionManagerAdd(const Engine::Guid& enemy) {
    auto* e = dynamic_cast<BasicEnemyStandIn*>(FindRegistered(enemy));
    if (!e) return;
    e->resumeNotices.push_back("formation added");
    e->NotifyFinishedEnemyPositionManagerAdd();
}

void EnemyManagerStandIn::NotifyInterruptedFinishAppear() {
    EachLiveEnemy(*this, [](BasicEnemyStandIn& e) { e.resumeNotices.push_back("appear finished"); });
}

void EnemyManagerStandIn::FillGroupBackups(int32_t groupIndex, BattlePorts::EnemyPositionGroupInterruptedData& group) const {
    const Table::WaveItem* w = wave();
    if (!w) return;
    if (w->BossObjectID != ObjectID{}) {
        for (const auto& ref : objects()) {
            auto* e = dynamic_cast<BasicEnemyStandIn*>(ref.get());
            if (!e || e->IsDisAppeared() || e->groupIndex != groupIndex || e->kind != w->BossObjectID) continue;
            group.BossHPBackup = e->life;
            group.TurnAttackWorkBackupArray.clear();
            for (size_t i = 0; i < e->turnAttackWorks.size(); ++i) {
                const EnemyTurnAttackWork& work = e->turnAttackWorks[i];
                BattlePorts::TurnAttackWorkInterruptedData d;
                d.countDownToShot = i < e->turnAttacks.size() ? e->turnAttacks[i].count : work.countDownToShot;
                d.remainingShot = work.remainingShot;
                d.nextCountDispOnIndex = work.nextCountDispOnIndex;
                d.IsCountDispOff = work.IsCountDispOff;
                d.IsExclamationDispON = work.IsExclamationDispON;
                d.IsCountStartAfterDead = work.IsCountStartAfterDead;
                d.TargetGroupIndexes = Items(work.TargetGroupIndexes);
                d.IsExistDeadEnemy = work.IsExistDeadEnemy;
                d.countDownSkip = work.countDownSkip;
                group.TurnAttackWorkBackupArray.push_back(std::move(d));
            }
            break;
        }
    }
    if (!w->EnemyPositionTable) return;
    for (const Table::EnemyPositionTableEntity& entity : w->EnemyPositionTable->List()) {
        if (entity.id != groupIndex) continue;
        const auto& roots = Items(entity.PositionRoots);
        if (group.RootIndex < 0 || static_cast<size_t>(group.RootIndex) >= roots.size()) return;
        const auto& order = Items(roots[static_cast<size_t>(group.RootIndex)].RandomIndexArray);
        group.IsExistRandomIndexParam = !order.empty();
        group.RandomIndexParamArray.clear();
        for (const auto& entry : order) group.RandomIndexParamArray.push_back({entry.index, entry.tmp});
        return;
    }
}

// ----- bullets ---------------------------------------------------------------------------------

void BulletManagerStandIn::RemoveAll(bool /*isDestroy*/) {
    // The stand-in's bullets end with their own life; the request is counted.
    ++removeAlls;
}

bool BulletManagerStandIn::ReadCreateParam(const std::optional<std::string>& text, std::any& param, std::string& why) const {
    return ReadRecordParam<BulletCreateParam>(text, param, why);
}

void BulletManagerStandIn::SetUpObject(ObjectBaseController& object, const std::any& param, bool isResume) {
    // Registered whatever its record says.
    KindManagerStandIn::SetUpObject(object, param, isResume);
    auto* bullet = dynamic_cast<BulletStandIn*>(&object);
    const auto* p = std::any_cast<BulletCreateParam>(&param);
    if (SetUpEnemyBullet(object, p)) return;
    if (!bullet || !p) return;
    bullet->shooterType = p->ShooterType;
    bullet->shooterSubID = p->ShooterSubID;
    if (p->IsNullData) return;
    bullet->entryBallSkillID = p->EntryBallSkillID;
    bullet->skillTableID = p->SkillTableID;
    bullet->enemyTurnSkillTableID = p->EnemyTurnSkillTableID;
    BulletAttackSources sources;
    if (const auto* director = world_.Find<Network::Ports::IBattleDirector>()) {
        sources.unionVorchAttribute = director->unionVorchAttribute();
        sources.unionVorchAttackPower = director->unionVorchAttackPower();
    }
    // A bullet of a special ball falls back on its move's effect (the one its ball-skill table
    // id names); one of no move has none.
    const auto* quest = world_.Find<Network::Ports::IQuestData>();
    if (const auto effect = quest && p->EntryBallSkillID > 0 ? quest->SpecialMoveEffectOf(static_cast<uint32_t>(p->EntryBallSkillID))
                                                              : std::nullopt) {
        sources.specialMoveAttribute = static_cast<int32_t>(effect->attribute);
        sources.specialMovePower = effect->power;
    }
    bullet->attack = DecideBulletAttack(*p, object.objectID, sources);
    bullet->delayTime = p->DelayTime;
    bullet->enemyBullet = p->IsEnemy;
    bullet->leftTime = p->LeftTime;
    bullet->param = *p;
    currentBulletObjectID = p->IsSkillItem ? object.objectID : ObjectID{};
    if (p->GuidString.empty()) return;
    Engine::Guid guid;
    ObjectManager* registry = ObjectManager::Instance();
    ObjectBaseController* found = registry && Engine::Guid::TryParse(p->GuidString, guid) ? registry->FindObject(guid) : nullptr;
    if (!found) return;
    if (bullet->guidUseKind == 0) found->AddChild(bullet);
    switch (BulletLinkOf(object.objectID)) {
        case BulletLink::BaseScale: bullet->baseScale = p->Scale; break;
        case BulletLink::ParentObject: bullet->SetParentObject(found); break;
        case BulletLink::DeckAttack:
            if (auto* enemy = dynamic_cast<BasicEnemyStandIn*>(found); enemy && bullet->guidUseKind == 1) {
                enemy->deckAttackBullet = bullet->guid();
            }
            break;
        case BulletLink::None: break;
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
