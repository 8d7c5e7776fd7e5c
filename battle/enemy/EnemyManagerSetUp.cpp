// The enemy manager's set-up of a new enemy on every client: its creation record names a slot of
// the wave, which each client reads from its own copy of the wave; its master rows give its
// life, attack and flags at its levels; the wave marks its bosses and clear targets; a parent's
// children are made by the turn player's client and linked to it on every client.
#include <fmt/format.h>

#include <algorithm>
#include <any>
#include <limits>
#include <optional>
#include <string>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyChildPlacement.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/field/CreateParamRoom.h"
#include "battle/field/ObjectManager.h"
#include "battle/field/ObjectSetUp.h"
#include "data/master/EnemyRecords.h"
#include "data/master/MasterDataManager.h"
#include "engine/core/Coverage.h"
#include "engine/core/Debug.h"
#include "engine/core/LogFormat.h"
#include "engine/core/World.h"
#include "engine/json/JsonUtility.h"
#include "engine/json/JsonWriteInto.h"
#include "framework/extensions/OptionalList.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

namespace {

// The kind an enemy parameter names, when both its rows are in the master data; else why not.
std::optional<ObjectID> KindOfRows(uint32_t enemyParameterTableID, std::string& why) {
    const auto* master = Master::MasterDataManager::Instance();
    const auto parameter = master ? master->GetEnemyParameter(enemyParameterTableID) : nullptr;
    if (!parameter) {
        why = fmt::format("no EnemyParameter row {}", enemyParameterTableID);
        return std::nullopt;
    }
    if (!master->GetEnemy(parameter->EnemyTableId)) {
        why = fmt::format("no Enemy row {} for enemy parameter {}", parameter->EnemyTableId, enemyParameterTableID);
        return std::nullopt;
    }
    return static_cast<ObjectID>(parameter->EnemyTableId);
}

int32_t ClampedSum(int32_t a, int32_t b) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{a} + b, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

using Framework::Items;

// What a set-up reads from its parameter: the record and the formation slot it names. The slot
// is the formation's own, not a copy: its slots are laid out again only when a wave sets its
// formation up, never while an enemy is being made.
struct EnemySetUpParam {
    EnemyCreateParam record;
    const EnemyPositionInfo* slot = nullptr;
};

}  // namespace

EnemyCreateParam EnemyManager::CreateParamOf(const EnemyPositionInfo& slot) const {
    EnemyCreateParam p;
    p.EnemyGroupIndex = slot.group;
    p.EnemyRootDataIndex = slot.root;
    p.EnemySlotIndex = slot.slot;
    p.EnemyParameterTableID = slot.info->EnemyParameterTableID;
    p.Level = slot.info->Level;
    p.LevelAtk = slot.info->LevelAtk;
    p.ChildOffsetPosition = slot.childOffset;
    // The slot's moves are every client's own wave data; the formation holds nobody's movement
    // and draws no moves, so no enemy is held or seeded.
    return p;
}

bool EnemyManager::ReadCreateParam(const std::optional<std::string>& text, std::any& param, std::string& why) const {
    std::any room = std::move(param);
    param.reset();
    // No record: a child (linked afterwards) or a restored enemy.
    if (!text || text->empty()) return true;
    EnemySetUpParam p;
    if (!ParseCreateParam(*text, p.record, why)) return false;
    const EnemyCreateParam& r = p.record;
    const IEnemyPositionSource* source = positions();
    const EnemyPositionInfo* slot =
        source && r.EnemySlotIndex >= 0 ? source->FindEnemyPositionInfo(r.EnemyGroupIndex, r.EnemyRootDataIndex, r.EnemySlotIndex)
                                        : nullptr;
    if (!slot) {
        why = fmt::format("no formation slot {}/{}/{} in this wave", r.EnemyGroupIndex, r.EnemyRootDataIndex, r.EnemySlotIndex);
        return false;
    }
    // The slot's enemy is this client's own wave data: a record naming another is not of this wave.
    if (slot->info->EnemyParameterTableID != r.EnemyParameterTableID) {
        why = fmt::format("formation slot {}/{}/{} holds enemy parameter {}, not {}", r.EnemyGroupIndex, r.EnemyRootDataIndex,
                          r.EnemySlotIndex, slot->info->EnemyParameterTableID, r.EnemyParameterTableID);
        return false;
    }
    // Its life and attack come from its rows: an enemy without them is not made at all.
    if (!KindOfRows(r.EnemyParameterTableID, why)) return false;
    p.slot = slot;
    HoldParam(param, room, std::move(p));
    return true;
}

bool EnemyManager::FirstWaveCouldTake(const std::string& text, const Table::WaveItem* first) const {
    EnemyCreateParam r;
    std::string why;
    if (!ParseCreateParam(text, r, why) || !KindOfRows(r.EnemyParameterTableID, why)) return false;
    if (!first) return true;
    if (r.EnemySlotIndex < 0 || r.EnemyRootDataIndex < 0 || !first->EnemyPositionTable) return false;
    // The slot the formation would find: the first group of that index holding that root and
    // slot, as the formation lists its slots.
    for (const Table::EnemyPositionTableEntity& group : first->EnemyPositionTable->List()) {
        if (group.id != r.EnemyGroupIndex || !group.PositionRoots ||
            static_cast<size_t>(r.EnemyRootDataIndex) >= group.PositionRoots->size()) {
            continue;
        }
        const Table::EnemyPositionRoot& root = (*group.PositionRoots)[static_cast<size_t>(r.EnemyRootDataIndex)];
        if (!root.ObjectIDInfo || !root.EnemyObjectParams || static_cast<size_t>(r.EnemySlotIndex) >= root.EnemyObjectParams->size()) {
            continue;
        }
        return root.ObjectIDInfo->EnemyParameterTableID == r.EnemyParameterTableID;
    }
    return false;
}

void EnemyManager::SetUpObject(ObjectBaseController& object, const std::any& param, bool isResume) {
    auto* enemy = dynamic_cast<EnemyBaseController*>(&object);
    const auto* p = std::any_cast<EnemySetUpParam>(&param);
    if (!p) {
        // A restored enemy without a record is registered by the resume; a child now, as a child,
        // and linked to its parent next.
        if (!isResume) ObjectTypeManager::SetUpObject(object, param, isResume);
        return;
    }
    const EnemyCreateParam& r = p->record;
    const EnemyPositionInfo& slot = *p->slot;
    Engine::LogFormatted("EntrySub EnemyCreateParam: {} {} {}", r.EnemyGroupIndex, r.EnemyRootDataIndex, r.ObjectRandSeed);
    ObjectTypeManager::SetUpObject(object, param, isResume);
    if (!enemy) return;
    enemy->enemyParameterTableID = r.EnemyParameterTableID;
    enemy->level = r.Level;
    enemy->levelAtk = r.LevelAtk;
    enemy->InitParameter();
    enemy->SetUp(enemy->life, enemy->attributeID, r.EnemyGroupIndex, r.EnemyRootDataIndex, Items(slot.info->TurnAttackInfoArray));
    enemy->enemyRootDataIndex = r.EnemySlotIndex;
    enemy->kind = slot.kind;
    enemy->isMovePaused = r.IsMovePaused;
    enemy->objectRandSeed = r.ObjectRandSeed;
    enemy->moveParamItem = slot.moveParamItem;
    // It walks its slot's moves from where it stands, on every client from the same steps; the
    // turn player's client starts each next step for all (held while its movement is paused).
    enemy->set_IsMovePaused(r.IsMovePaused);
    if (slot.moveParamItem) enemy->SetMoveParamItem(*slot.moveParamItem);
    // One with steps sets off once its appearance is over and it waits.
    CopySlotList(enemy->obstacleTableIDs, slot.info->EnemyObstacleTableIDArray);
    CopySlotList(enemy->obstacleInfos, slot.info->ObstacleInfoArray);
    CopySlotList(enemy->reserveObstacleIDs, slot.info->ReserveEnemyObstacleIDs);
    CopySlotList(enemy->activeAttackInfos, slot.info->ActiveAttackInfoArray);
    enemy->totalLife = enemy->life;
    // The appearance this enemy opens lists its own bosses only.
    if (r.IsClearBossList) ClearBossList();
    SetUpMarkingAndChildren(*enemy, slot);
    // Its life gauge, when its kind has a row that does not hide it; a boss of a boss-dead wave that hides the boss's
    // life keeps its gauge as it stands.
    if (const Table::WaveItem* w = wave(); w && enemy->ShowsBossGauge() && w->IsHpGuageHideBoss &&
                                          w->WaveClearCondition == WaveClearConditions::BossDead) {
        enemy->SetEnemyFlags(EnemyFlags::HpGuageHideBoss);
    }
    const auto* master = Master::MasterDataManager::Instance();
    const auto kindRow = master ? master->GetEnemy(static_cast<uint32_t>(enemy->objectID)) : nullptr;
    if (kindRow && !kindRow->IsHideLifeGauge && !enemy->lifeGaugeItemController) {
        enemy->AddLifeGauge();
        if (enemy->lifeGaugeItemController) Engine::Coverage::NoteInCurrent(Engine::Coverage::Family::Piece, "EnemyLifeGauge");
    }
    // It joins its group (a candidate its group does not show waits off the field) and appears as
    // soon as it is set up, bringing what its appearance brings (its marker, its countdowns, its
    // obstacles). Its appearance runs on each client's clock from its creation event, so the
    // barriers compare it once it stands (and the appearance's own barrier not at all).
    JoinFormation(*enemy);
    if (!enemy->IsVanishing() && enemy->IsState(ObjectState::Invalid)) enemy->Appear();
    OnEnemyCreated.Invoke(*enemy);
    if (enemy->ShowsBossGauge()) ResetTargetLifeGauge();
}

bool EnemyManager::ReadChildParam(const std::optional<std::string>& text, std::any& param, std::string& why) const {
    std::any room = std::move(param);
    param.reset();
    if (!text || text->empty()) {
        why = "a child enemy needs its record";
        return false;
    }
    EnemyChildCreateParam p;
    if (!ParseCreateParam(*text, p, why)) return false;
    if (!KindOfRows(p.EnemyParameterTableID, why)) return false;
    HoldParam(param, room, p);
    return true;
}

void EnemyManager::LinkChild(ObjectBaseController& object, ObjectBaseController& parentObject, const std::any& param) {
    auto* child = dynamic_cast<EnemyBaseController*>(&object);
    const auto* p = std::any_cast<EnemyChildCreateParam>(&param);
    if (!child || !p) return;
    child->enemyParameterTableID = p->EnemyParameterTableID;
    child->level = p->Level;
    child->levelAtk = p->LevelAtk;
    child->childEntryIndex = p->ChildEntryIndex;
    child->InitParameter();
    // A child stands at no formation place of its own: group 0, root 0 and place 0 in it, whatever
    // a pooled body held in its last life (a formation enemy's group would count the child in
    // that group's death and stand, and a query by place would find it where its body stood).
    child->SetUp(child->life, child->attributeID, 0, 0, {});
    child->enemyRootDataIndex = 0;
    std::string why;
    child->kind = KindOfRows(p->EnemyParameterTableID, why).value_or(ObjectID::Invalid);
    child->totalLife = child->life;
    // Its kind's master row says whether it shows a life gauge.
    child->isHideLifeGauge = child->IsHideLifeGauge();
    if (!child->isHideLifeGauge) {
        child->maxlife = child->life;
        child->AddLifeGauge();
    }
    // Only an enemy is a child's parent.
    auto* parent = dynamic_cast<EnemyBaseController*>(&parentObject);
    if (!parent) {
        Engine::Debug::LogWarning(fmt::format("EnemyManager: the parent {} of {} is not an enemy; it stands alone",
                                              parentObject.guid().ToString(), child->guid().ToString()));
        return;
    }
    child->SetParentObject(parent);
    child->parentGuid = parent->guid();
    child->groundHeight = child->appearPosition.y;
    parent->AddChild(child);
    parent->totalLife = ClampedSum(parent->totalLife, child->life);
    // A cube's children are of its group and stand with it in the formation.
    if (ChildCreationOf(parent->kind) == EnemyChildCreation::Cube) {
        child->groupIndex = parent->groupIndex;
        if (IEnemyPositionSource* source = positions()) source->AddEnemyGroup(child->groupIndex, *child);
    }
    // A child of a parent that has not appeared yet appears with it: a state taken as it is
    // linked would be the turn player's alone at a barrier passed while it is on its way.
    if (!(parent->AppearsChildrenWithItself() && parent->IsState(ObjectState::Invalid))) child->Appear();
    OnEnemyCreated.Invoke(*child);
}

void EnemyManager::CreateChild(EnemyBaseController& parent, const Table::List<Table::EnemyObjectChildIDInfo>& children,
                               const Engine::Vector3& childOffsetPosition) {
    parent.childOffsetPosition = childOffsetPosition;
    switch (parent.childCreation) {
        case EnemyChildCreation::Daruma: CreateChildDaruma(parent, children, childOffsetPosition); return;
        case EnemyChildCreation::Cube: CreateChildCube(parent, children, childOffsetPosition); return;
        default: CreateChildAny(parent, children, childOffsetPosition); return;
    }
}

void EnemyManager::CreateChildDaruma(EnemyBaseController& parent, const Table::List<Table::EnemyObjectChildIDInfo>& children,
                                     const Engine::Vector3& childOffset) {
    // A stack stands on its spot: the head goes up by its bodies on every client, and the bodies
    // come under it, the lowest on the spot, turned as the head is.
    if (!children) return;
    const Engine::Vector3 spot = parent.appearPosition;
    parent.appearPosition = spot + DarumaHeadRaise(children->size(), childOffset);
    parent.set_position(parent.appearPosition);
    // The placement reads its inputs through one reference, so that the placing function holds
    // it in its own room instead of taking a heap block at every stack.
    const struct {
        const Engine::Vector3& spot;
        Engine::Vector3 euler;
        const Table::List<Table::EnemyObjectChildIDInfo>& children;
        const Engine::Vector3& childOffset;
    } stack{spot, parent.appearRotation.eulerAngles(), children, childOffset};
    EntryChildren(parent, children, [&stack](size_t k, const Table::EnemyObjectChildIDInfo&) {
        return DarumaChildPlacement(stack.spot, stack.euler, *stack.children, k, stack.childOffset);
    });
}

void EnemyManager::CreateChildCube(EnemyBaseController& parent, const Table::List<Table::EnemyObjectChildIDInfo>& children,
                                   const Engine::Vector3& childOffset) {
    // Its faces join the cube's group as they are linked. One reference to the inputs, as for a
    // stack.
    const struct {
        Engine::Vector3 position, euler;
        const Engine::Vector3& childOffset;
    } cube{parent.appearPosition, parent.appearRotation.eulerAngles(), childOffset};
    EntryChildren(parent, children, [&cube](size_t, const Table::EnemyObjectChildIDInfo& c) {
        return CubeChildPlacement(cube.position, cube.euler, c, cube.childOffset);
    });
}

void EnemyManager::CreateChildAny(EnemyBaseController& parent, const Table::List<Table::EnemyObjectChildIDInfo>& children,
                                  const Engine::Vector3& /*childOffset*/) {
    // The parent's kind carries each child to its place once it is linked.
    const Engine::Vector3 euler = parent.appearRotation.eulerAngles();
    EntryChildren(parent, children, [&](size_t, const Table::EnemyObjectChildIDInfo&) {
        return AnyChildPlacement(parent.appearPosition, euler);
    });
}

void EnemyManager::EntryChildren(EnemyBaseController& parent, const Table::List<Table::EnemyObjectChildIDInfo>& children,
                                 const std::function<ChildPlacement(size_t, const Table::EnemyObjectChildIDInfo&)>& placeOf) {
    // Children are asked for by their parent on the client that holds the turn; the others
    // receive them as child-creation events after their parent's.
    ObjectManager* registry = ObjectManager::Instance();
    if (!registry || !children || !AppNetworkManager::Of(world_).IsMyTurn()) return;
    // Each child's record is written into this thread's kept line, which the creation copies.
    thread_local Engine::JsonUtility::KeptJsonLine keptChildParam;
    Engine::JsonUtility::KeptJsonLease line(keptChildParam);
    for (size_t k = 0; k < children->size(); ++k) {
        const Table::EnemyObjectChildIDInfo& c = (*children)[k];
        std::string why;
        const std::optional<ObjectID> kind = KindOfRows(c.EnemyParameterTableID, why);
        if (!kind) {
            Engine::Debug::LogError("EnemyManager: CreateChild: " + why);
            continue;
        }
        const EnemyChildCreateParam record{c.EnemyParameterTableID, c.Level, c.LevelAtk};
        const ChildPlacement at = placeOf(k, c);
        registry->EntryChild(&parent, *kind, ObjectTypeID::Enemy, at.position, at.eulerAngles, 0, line.Write(record));
    }
}

void EnemyManager::SetUpMarkingAndChildren(EnemyBaseController& enemy, const EnemyPositionInfo& slot) {
    const Table::WaveItem* w = wave();
    // Only a group-dead wave asks whether the kind hides its life gauge.
    bool hidesLifeGauge = false;
    if (w && w->WaveClearCondition == WaveClearConditions::GroupDead && slot.kind != ObjectID::Invalid) {
        const auto* master = Master::MasterDataManager::Instance();
        const auto record = master ? master->GetEnemy(static_cast<uint32_t>(slot.kind)) : nullptr;
        hidesLifeGauge = record && record->IsHideLifeGauge;
    }
    enemy.bossMarking = w ? DecideBossMarking(*w, slot.group, slot.kind, hidesLifeGauge) : BossMarking{};
    if (enemy.bossMarking.waveClearTarget) enemy.SetEnemyFlags(EnemyFlags::WaveClearTarget);
    // A boss is listed once.
    if (enemy.bossMarking.bossGauge && std::find(bossList.begin(), bossList.end(), enemy.guid()) == bossList.end()) {
        bossList.push_back(enemy.guid());
    }
    // A boss's life counts towards the formation's boss total.
    if (enemy.bossMarking.bossGauge) {
        if (IEnemyPositionSource* source = positions()) source->AddBossEnemyTotalLife(enemy.life);
    }
    const auto& children = slot.info->ChildObjectArray;
    if (!children || children->empty()) return;
    CopySlotList(enemy.childIdInfos, children);
    enemy.childCreation = ChildCreationOf(slot.kind);
    if (enemy.childCreation == EnemyChildCreation::None) return;
    // As many children as its slot lists: what a stacking parent holds at most.
    enemy.defaultChildObjectNum = static_cast<int32_t>(children->size());
    childRequests.push_back({enemy.guid(), enemy.childCreation, children->size(), slot.childOffset});
    CreateChild(enemy, children, slot.childOffset);
}

}  // namespace Ovani::Battle
