// The basic enemy's suspend record: what a resumed battle needs to go on with it (its place in
// the formation, its kind's row, its turn attacks' countdowns) and the state it takes again.
#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <limits>

#include "battle/field/ObjectManager.h"
#include "battle/field/ObjectSetUp.h"
#include "battle/field/ObstacleObjectBase.h"
#include "battle/ports/LifeGaugePorts.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/EnemyPositionSource.h"
#include "data/master/EnemyRecords.h"
#include "data/master/MasterDataManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/ports/StagePorts.h"

namespace Ovani::Battle {

namespace {

// The buff's effect (EnemySkillBuffAttack).
constexpr EffectID kBuffAttackEffect = static_cast<EffectID>(154);
// What a record may hold: as many children, obstacles and attacks as a creation record carries,
// formation groups as the stand-in formation numbers them.
constexpr size_t kMaxRecordList = 64;
constexpr int32_t kMaxGroup = 64;
// The place an enemy is made with, which a child keeps unless its parent's group takes it in.
constexpr int32_t kChildGroupIndex = 0, kChildRootIndex = 0;

std::vector<float> Floats(const Engine::Vector3& v) { return {v.x, v.y, v.z}; }
Engine::Vector3 Vector(const std::vector<float>& f) {
    return {f.size() > 0 ? f[0] : 0.0f, f.size() > 1 ? f[1] : 0.0f, f.size() > 2 ? f[2] : 0.0f};
}

}  // namespace

EnemyInterruptedData EnemyBaseController::MakeInterruptedData() const {
    EnemyInterruptedData record;
    FillInterruptedData(record);
    record.Level = level;
    record.LevelAtk = levelAtk;
    record.ParameterTableID = enemyParameterTableID;
    // Its obstacle marks travel in its flag word.
    record.enemyFlags = enemyFlags & ~Bits(EnemyFlags::AddObstacle | EnemyFlags::HideObstacle);
    if (addObstacle) record.enemyFlags |= Bits(EnemyFlags::AddObstacle);
    if (hideObstacle) record.enemyFlags |= Bits(EnemyFlags::HideObstacle);
    record.GroupIndex = groupIndex;
    record.RootIndex = rootIndex;
    record.RootDataIndex = enemyRootDataIndex;
    // A child names its parent's place instead: the resume links it to the enemy standing there.
    if (const auto* parent = dynamic_cast<const EnemyBaseController*>(parentObject.get())) {
        record.GroupIndex = parent->groupIndex;
        record.RootIndex = parent->rootIndex;
        record.RootDataIndex = parent->enemyRootDataIndex;
    }
    record.SlotIndex = record.RootDataIndex;
    record.childOffsetPosition = Floats(childOffsetPosition);
    record.AttackPower = attackPower;
    record.LastBuffTurn = lastBuffTurnCount;
    record.appearPosition = Floats(appearPosition);
    record.appearRotation = appearRotation;
    record.isChild = parentObject.get() != nullptr;
    record.defaultChildObjectNum = defaultChildObjectNum;
    if (obstacleTableIDs) record.obstacleTableIDs.assign(obstacleTableIDs->begin(), obstacleTableIDs->end());
    if (obstacleInfos) {
        for (const Table::EnemyObstacleInfo& info : *obstacleInfos)
            record.obstacleInfos.push_back({info.EnemyObstacleTableID, info.TargetGroupIndices.value_or(std::vector<int32_t>{})});
    }
    record.skillAddObstacleTableID = skillAddObstacleTableID;
    record.TurnAttackWorkArray = turnAttack.Record();
    if (const auto walked = GetMoveInterruptedData()) record.moveInterruptedData = *walked;
    const MoveParam moved = GetMoveParam();
    record.moveParamIndex = moved.moveIndex;
    record.moveTimer = moved.moveTimer;
    record.moveWait = moved.moveWait;
    return record;
}

EnemyBaseController::MoveParam EnemyBaseController::GetMoveParam() const {
    const auto walked = GetMoveInterruptedData();
    if (!walked) return {};
    return {walked->moveIndex, walked->IsExistMoveStateTimer ? walked->moveTimer : 0.0f, walked->moveWait};
}

void EnemyBaseController::StackInterruptedData() {
    if (auto* registry = objectManager()) {
        registry->interruptedRecords().emplace_back(guid().ToString(), InterruptedLines::ToLine(MakeInterruptedData()));
    }
}

void EnemyBaseController::LoadInterruptedData(const std::string& originText) {
    try {
        enemyInterruptedData = InterruptedLines::ReadEnemy(originText);
    } catch (const std::exception& e) {
        enemyInterruptedData.reset();
        Engine::Debug::LogError(std::string("EnemyBaseController: LoadInterruptedData: ") + e.what());
        return;
    }
    interruptedData = *enemyInterruptedData;
    SetInterruptedData();
}

void EnemyBaseController::SetInterruptedData() {
    if (!enemyInterruptedData) return;
    const EnemyInterruptedData& r = *enemyInterruptedData;
    // Its attacks and attribute come from this client's own wave at the recorded place; a place
    // the wave does not have leaves it without attacks.
    EnemyManager* enemies = Enemies();
    const IEnemyPositionSource* positions = enemies ? enemies->positions() : nullptr;
    // A child's place is its parent's: the slot is the parent's, not its own. A record without
    // its slot takes the root's first.
    const EnemyPositionInfo* slot =
        positions && !r.isChild ? positions->FindEnemyPositionInfo(r.GroupIndex, r.RootIndex, r.SlotIndex) : nullptr;
    Engine::Debug::Log(fmt::format("CreateEnemy EnemyGroupIndex({}) RootIndex({}) RootDataIndex({}) ObjectID({})", r.GroupIndex,
                                   r.RootIndex, r.RootDataIndex, static_cast<int32_t>(objectID)));
    // The kind's row: the recorded one (a child's own), else the slot's.
    const uint32_t parameterId = r.ParameterTableID != 1 || !slot ? r.ParameterTableID : slot->info->EnemyParameterTableID;
    const auto* master = Master::MasterDataManager::Instance();
    const auto parameter = master ? master->GetEnemyParameter(parameterId) : nullptr;
    const AttributeID attributeId = parameter ? static_cast<AttributeID>(parameter->Attribute) : AttributeID::None;
    std::span<const Table::EnemyTurnAttackInfo> attacks;
    if (slot) {
        if (slot->info->TurnAttackInfoArray) attacks = *slot->info->TurnAttackInfoArray;
        moveParamItem = slot->moveParamItem;
        CopySlotList(reserveObstacleIDs, slot->info->ReserveEnemyObstacleIDs);
        CopySlotList(activeAttackInfos, slot->info->ActiveAttackInfoArray);
        // Its own slot of the root, which its group reads its formation's attacks at.
        enemyRootDataIndex = slot->slot;
    } else if (!r.isChild) {
        // A place this wave does not have: the slot as recorded (none in an older record).
        enemyRootDataIndex = r.SlotIndex;
    } else {
        // A child stands at place 0, as when it was made.
        enemyRootDataIndex = 0;
    }
    enemyParameterTableID = parameterId;
    level = r.Level;
    levelAtk = r.LevelAtk;
    // Its row at its levels, as a new enemy's: attack, flags and its full life, which the life
    // it had left does not replace.
    const bool hasRow = parameter && master->GetEnemy(parameter->EnemyTableId);
    if (hasRow) InitParameter();
    SetUp(hasRow ? maxlife : std::max(r.life, 1), attributeId, r.GroupIndex, r.RootIndex, attacks);
    kind = parameter ? static_cast<ObjectID>(parameter->EnemyTableId) : ObjectID::Invalid;
    // The base's restore: life (a dead one's 0 too), flags, seed, the hittable flag.
    ObjectBaseController::SetInterruptedData();
    totalLife = life;
    // Its attack power is its own unless a buff was running: then the buffed power, the turns the
    // buff has left and its effect come back.
    defaultAttackPower = attackPower;
    if (r.LastBuffTurn != 0) {
        attackPower = r.AttackPower;
        lastBuffTurnCount = r.LastBuffTurn;
        CreateBuffAttackEffect();
    }
    // Its colour, as an appearance gives it (the resumed enemy has none of its own yet).
    InitAttributeMaterial();
    appearPosition = Vector(r.appearPosition);
    appearRotation = r.appearRotation;
    childOffsetPosition = Vector(r.childOffsetPosition);
    if (!r.isChild) defaultChildObjectNum = r.defaultChildObjectNum;
    // The obstacles it owns, as recorded (an empty list is none).
    if (r.obstacleTableIDs.empty()) {
        obstacleTableIDs.reset();
    } else {
        CopySlotList(obstacleTableIDs, r.obstacleTableIDs);
    }
    obstacleInfos.reset();
    if (!r.obstacleInfos.empty()) {
        obstacleInfos.emplace();
        for (const ObstacleInfoParam& d : r.obstacleInfos) {
            Table::EnemyObstacleInfo info;
            info.EnemyObstacleTableID = d.EnemyObstacleTableID;
            info.TargetGroupIndices = d.TargetGroupIndices;
            obstacleInfos->push_back(std::move(info));
        }
    }
    skillAddObstacleTableID = r.skillAddObstacleTableID;
    if (r.isChild) {
        // Made as a child, it stands at no place of its own until it finds its parent.
        groupIndex = kChildGroupIndex;
        rootIndex = kChildRootIndex;
    }
    if (r.isChild && enemies) {
        // A child goes to the first live enemy without a parent at its parent's place (its group
        // and root, and the slot when the record names it: two parents may share a root).
        Engine::Debug::Log(fmt::format("CreateChildEnemy ParentEnemy is GroupIndex({}) RootIndex({}) ObjectID({})", r.GroupIndex,
                                       r.RootIndex, static_cast<int32_t>(objectID)));
        for (const auto& ref : enemies->objects()) {
            auto* parent = dynamic_cast<EnemyBaseController*>(ref.get());
            if (!parent || parent == this || parent->parentObject.get() || parent->life <= 0 ||
                parent->groupIndex != r.GroupIndex || parent->rootIndex != r.RootIndex ||
                (r.SlotIndex >= 0 && parent->enemyRootDataIndex != r.SlotIndex))
                continue;
            SetParentObject(parent);
            parentGuid = parent->guid();
            parent->AddChild(this);
            parent->totalLife += life;
            // It counts in the group its creation gave it: a cube's children stand in its group.
            if (ChildCreationOf(parent->kind) == EnemyChildCreation::Cube) groupIndex = parent->groupIndex;
            break;
        }
    }
    // The countdowns as they stood: the record's works replace the fresh ones (no more than the
    // slot has attacks, each held to sound values); the numbers show them once it has rejoined.
    if (!turnAttack.Restore(r.TurnAttackWorkArray)) {
        // None recorded: fresh countdowns from the slot's attacks.
        turnAttack.ReappearTurnAttack();
    }
    // Its flags as saved: one saved gone waits off the field; a skill that was running and the
    // target marker are not running or shown any more.
    enemyFlags = r.enemyFlags;
    switch (static_cast<ObjectState>(r.objectState)) {
        case ObjectState::Dead: case ObjectState::EventDead: case ObjectState::SkillAfterDead:
            SetEnemyFlags(EnemyFlags::DisAppeared);
            break;
        default:
            break;
    }
    ClearEnemyFlags(EnemyFlags::ProcessingActiveSkill | EnemyFlags::AttachTargetMarker);
    isDisAppearedFromInterruptedData = IsEnemyFlags(EnemyFlags::DisAppeared);
    addObstacle = IsEnemyFlags(EnemyFlags::AddObstacle);
    hideObstacle = addObstacle && IsEnemyFlags(EnemyFlags::HideObstacle);
    // Where it was in its moves (the movement refuses a saved loop of steps that take no time).
    SetMoveInterruptedData(r.moveInterruptedData);
}

void EnemyBaseController::NotifyFinishedEnemyPositionManagerAdd() {
    if (isDisAppearedFromInterruptedData || IsEnemyFlags(EnemyFlags::DisAppeared)) return;
    // Obstacles are not in the file: it places its own again, each marked as resumed, so that
    // one hidden when the battle was saved goes back to the stash instead of appearing.
    isObstacleResume = true;
    EntryResumedObstacles();
    if (hideObstacle) {
        for (ObjectBaseController* child : ChildObjectArray()) {
            auto* obstacle = dynamic_cast<ObstacleObjectBaseController*>(child);
            if (!obstacle) continue;
            if (auto* placements = sceneObject()->world().Find<Network::Ports::IPlacementObjectManager>()) {
                placements->StashObstacle(obstacle);
            }
            break;
        }
    }
    isObstacleResume = false;
    SetLifeGaugeDeathIcons();
    // The marker and the countdown numbers are not in the file either: they are made again.
    if (IsWaveClearTarget()) {
        ClearEnemyFlags(EnemyFlags::AttachTargetMarker);
        SetTargetMarker();
    }
    if (turnAttack.HasTurnAttack()) {
        // The countdowns stand as restored; the numbers are made again to show them.
        RemoveTurnAttack();
        turnAttack.IsInterruptedTurnAttackUIAdd = true;
        ReappearTurnAttack();
    }
}

void EnemyBaseController::CreateBuffAttackEffect() {
    if (buffEffect) return;
    auto* effects = sceneObject()->world().Find<Network::Ports::IEffectManager>();
    if (!effects) return;
    const Engine::Vector3 scale(targetMarkerScale, targetMarkerScale, targetMarkerScale);
    buffEffect = effects->CreateWithParent(kBuffAttackEffect, this, Engine::Vector3(), Engine::Vector3(), scale, "TransparentFX");
}

bool EnemyManager::AdmitsResumedRecord(std::string_view line, std::string& why) const {
    const EnemyInterruptedData r = InterruptedLines::ReadEnemy(line);
    const auto* master = Master::MasterDataManager::Instance();
    const auto fail = [&why](std::string text) {
        why = "enemy record: " + std::move(text);
        return false;
    };
    if (r.objectState < 0 || r.objectState > kObjectStateMax) return fail(fmt::format("object state {} is unknown", r.objectState));
    if (r.GroupIndex < -1 || r.GroupIndex >= kMaxGroup || r.RootIndex < -1 || r.RootIndex >= kMaxGroup)
        return fail(fmt::format("formation place {}/{} is out of range", r.GroupIndex, r.RootIndex));
    // Its slot is one of its root's in this client's own wave (a root the wave does not have
    // gives it none, as before).
    if (r.SlotIndex < -1 || r.SlotIndex >= static_cast<int32_t>(kMaxRecordList))
        return fail(fmt::format("slot {} is out of range", r.SlotIndex));
    if (const IEnemyPositionSource* source = positions(); source && !r.isChild && r.SlotIndex >= 0 &&
        source->FindEnemyPositionInfo(r.GroupIndex, r.RootIndex, -1) &&
        !source->FindEnemyPositionInfo(r.GroupIndex, r.RootIndex, r.SlotIndex))
        return fail(fmt::format("slot {} is not one of formation place {}/{}", r.SlotIndex, r.GroupIndex, r.RootIndex));
    if (r.defaultChildObjectNum < 0 || static_cast<size_t>(r.defaultChildObjectNum) > kMaxRecordList)
        return fail(fmt::format("{} children is out of range", r.defaultChildObjectNum));
    if (r.LastBuffTurn < 0 || r.LastBuffTurn > 1000000) return fail(fmt::format("{} buff turns is out of range", r.LastBuffTurn));
    if (r.TurnAttackWorkArray.size() > kMaxRecordList || r.obstacleTableIDs.size() > kMaxRecordList ||
        r.obstacleInfos.size() > kMaxRecordList)
        return fail("a list is longer than an enemy holds");
    // Its move: the step it is on lies within its steps (the step after the last: the list ran out).
    const CharacterMoveInterruptedData& m = r.moveInterruptedData;
    if (m.IsExistData) {
        const size_t steps = m.moveParams.size();
        if (steps > kMaxRecordList) return fail(fmt::format("{} move steps is more than an enemy holds", steps));
        for (int32_t step : {m.moveIndex, r.moveParamIndex}) {
            if (step < 0 || static_cast<size_t>(step) > steps) return fail(fmt::format("move step {} is not one of its {}", step, steps));
        }
    }
    std::vector<uint32_t> obstacles = r.obstacleTableIDs;
    for (const ObstacleInfoParam& d : r.obstacleInfos) {
        obstacles.push_back(d.EnemyObstacleTableID);
        if (d.TargetGroupIndices.size() > kMaxRecordList) return fail("an obstacle names more groups than a formation has");
        for (int32_t g : d.TargetGroupIndices) {
            if (g < 0 || g >= kMaxGroup) return fail(fmt::format("obstacle target group {} is out of range", g));
        }
    }
    if (r.skillAddObstacleTableID != 0) obstacles.push_back(r.skillAddObstacleTableID);
    // The kinds it names are this game's: its parameter row (1 is the kind's own, 0 none) and its
    // obstacles.
    if (!master) return true;
    if (r.ParameterTableID > 1 && !master->GetEnemyParameter(r.ParameterTableID))
        return fail(fmt::format("enemy parameter {} is unknown", r.ParameterTableID));
    for (uint32_t id : obstacles) {
        if (!master->GetEnemyObstacle(id)) return fail(fmt::format("enemy obstacle {} is unknown", id));
    }
    return true;
}

void EnemyBaseController::ChangeInterruptedObjectState() {
    if (!enemyInterruptedData) return;
    const int32_t saved = enemyInterruptedData->objectState;
    switch (saved < 0 || saved > kObjectStateMax ? ObjectState::Invalid : static_cast<ObjectState>(saved)) {
        case ObjectState::Move:
        case ObjectState::Event:
            if (isResumeInEnemyAttack) {
                Wait();
            } else {
                stateMachine.SetState(static_cast<ObjectState>(saved));
            }
            return;
        case ObjectState::DisAppear:
            if (enemyInterruptedData->life > 0 && !IsLifeZero()) {
                // Alive off the field (a candidate its group keeps hidden, one a multi-elimination
                // took off, one sent off for a revive): it vanishes again at once and waits there
                // with the life it had, so its group holds it as it did and a revive can still
                // bring it on.
                if (lifeGaugeItemController) lifeGaugeItemController->SetVisible(false);
                isHit = false;
                stateMachine.SetState(ObjectState::DisAppear);
                if (sceneObject()) sceneObject()->transform()->set_localScale(Engine::Vector3(0.0f, 0.0f, 0.0f));
                // One that had finished vanishing is off the field now: the battle may resume with
                // the enemies held still, and a vanish that never ends would count it on the field.
                if (isDisAppearedFromInterruptedData) WaitOffField();
                return;
            }
            [[fallthrough]];
        case ObjectState::Dead:
        case ObjectState::EventDead:
        case ObjectState::SkillAfterDead:
            // It had gone when the battle was saved: it goes again without dying a second time
            // (no clear, no pause, no score).
            life = 0;
            SetObjectBaseFlags(Flag(ObjectBaseFlags::LifeZero));
            isHit = false;
            isLeavingAsSavedDead = true;
            stateMachine.SetState(ObjectState::Dead);
            isLeavingAsSavedDead = false;
            if (ObjectManager* registry = objectManager()) registry->Remove(this);
            return;
        default:
            Wait();
            return;
    }
}

}  // namespace Ovani::Battle
