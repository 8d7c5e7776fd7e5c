#include "battle/enemy/EnemyPositionManager.h"

#include <fmt/format.h>

#include <algorithm>

#include "battle/enemy/EnemyFormationMember.h"
#include "battle/enemy/EnemyGroupOperations.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/FormationEnemy.h"
#include "battle/field/ObjectSetUp.h"
#include "battle/ports/LifeGaugePorts.h"
#include "data/master/EnemyRecords.h"
#include "data/master/MasterDataManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "framework/extensions/OptionalList.h"
#include "net/ports/BattlePorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

using Engine::Debug;

namespace {

template <class List>
bool Contains(const List& list, int32_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

const std::vector<int32_t>& GroupIndexes(const Table::WaveItem& wave) {
    static const std::vector<int32_t> kNone;
    return wave.GroupIndexes ? *wave.GroupIndexes : kNone;
}

}  // namespace

namespace {

// Before its first wave a battle holds one empty group, so the enemies placed by hand (a
// tutorial's, a test's) have a group to count in. One record for every manager: it is read in
// place and never changes.
const Table::WaveItem& OneEmptyGroup() {
    static const Table::WaveItem kWave = [] {
        Table::WaveItem wave;
        Table::EnemyPositionTable table;
        Table::EnemyPositionTableEntity group;
        group.id = 0;
        group.EntityName = "group0";
        table._list = std::vector<Table::EnemyPositionTableEntity>{group};
        wave.EnemyPositionTable = table;
        return wave;
    }();
    return kWave;
}

// Whether a resumed enemy goes back into its formation group: any enemy but a child, and a cube's
// child, as their set-up puts them there.
bool StandsInFormation(const EnemyBaseController& enemy) {
    const bool isChild = enemy.parentObject.get() || (enemy.enemyInterruptedData && enemy.enemyInterruptedData->isChild);
    if (!isChild) return true;
    const auto* parent = dynamic_cast<const EnemyBaseController*>(enemy.parentObject.get());
    return parent && ChildCreationOf(parent->kind) == EnemyChildCreation::Cube;
}

}  // namespace

EnemyPositionManager::EnemyPositionManager() { SetupEnemyPosition(OneEmptyGroup()); }

EnemyPositionManager::EnemyPositionManager(Engine::World& world) {
    WireHost(world);
    SetupEnemyPosition(OneEmptyGroup());
}

EnemyPositionManager::~EnemyPositionManager() = default;

void EnemyPositionManager::WireHost(Engine::World& world) {
    Engine::World* w = &world;
    host.isMyTurn = [w] { return AppNetworkManager::Of(*w).IsMyTurn(); };
    // A revived boss's life goes back onto the battle screen's boss gauge.
    host.addHealLifeTargetLifeGauge = [w](int32_t maxLife) {
        if (auto* gauges = w->FindOptional<Ports::ILifeGauges>()) gauges->AddHealLifeTargetLifeGauge(maxLife);
    };
    host.syncEnemyPositionGroup = [w](const SyncEnemyPositionGroupParameter& p) { AppNetworkManager::Of(*w).SyncEnemyPositionGroup(p); };
    host.entryEnemyFromGroupIndex = [w](int32_t groupIndex) {
        if (EnemyManager* enemies = EnemyManager::Of(*w)) enemies->EntryEnemyFromGroupIndex(groupIndex, false);
    };
    // The next wave is asked for by the last enemy's death (EnemyManager::IsWaveClearedBy), once
    // the wave's clear targets are down: asking when a pass merely ends would advance an all-dead
    // wave at its first frame.
    host.liveEnemies = [this, w] {
        std::vector<IFormationEnemy*> out;
        if (EnemyManager* enemies = EnemyManager::Of(*w)) {
            for (EnemyBaseController* e : enemies->Lists()) {
                // A child outside its parent's formation is in no group, as when it was made.
                if (StandsInFormation(*e)) out.push_back(&MemberFor(*e));
            }
        }
        return out;
    };
}

void EnemyPositionManager::BuildSlots(const Table::WaveItem& waveItem) {
    members_.clear();
    if (!waveItem.EnemyPositionTable) {
        appearSlots.clear();
        return;
    }
    // The last wave's records are written over (every field of each); the records left over are
    // dropped at the end. Room for all of this wave's at once.
    const auto& table = waveItem.EnemyPositionTable->List();
    size_t positions = 0;
    for (const Table::EnemyPositionTableEntity& group : table) {
        for (const Table::EnemyPositionRoot& root : Framework::Items(group.PositionRoots)) {
            if (root.ObjectIDInfo && root.EnemyObjectParams) positions += root.EnemyObjectParams->size();
        }
    }
    appearSlots.reserve(positions);
    size_t used = 0;
    const auto* master = Master::MasterDataManager::Instance();
    for (size_t g = 0; g < table.size(); ++g) {
        const Table::EnemyPositionTableEntity& group = table[g];
        if (!group.PositionRoots) continue;
        for (size_t r = 0; r < group.PositionRoots->size(); ++r) {
            const Table::EnemyPositionRoot& root = (*group.PositionRoots)[r];
            if (!root.ObjectIDInfo || !root.EnemyObjectParams) continue;
            // Each group was made from the table entry at its place.
            if (g < enemyPositionGroupLists.size()) {
                enemyPositionGroupLists[g]->Root(static_cast<int32_t>(r))->firstSlot = static_cast<int32_t>(used);
            }
            const auto& info = *root.ObjectIDInfo;
            const auto parameter = master ? master->GetEnemyParameter(info.EnemyParameterTableID) : nullptr;
            const ObjectID kind = parameter ? static_cast<ObjectID>(parameter->EnemyTableId) : ObjectID::Invalid;
            for (size_t k = 0; k < root.EnemyObjectParams->size(); ++k) {
                const auto& at = (*root.EnemyObjectParams)[k];
                if (used == appearSlots.size()) appearSlots.emplace_back();
                EnemyPositionInfo& slot = appearSlots[used++];
                slot.info = &info;
                slot.kind = kind;
                slot.position = at.Position;
                slot.rotation = at.EulerAngles;
                slot.group = group.id;
                slot.root = static_cast<int32_t>(r);
                slot.slot = static_cast<int32_t>(k);
                slot.childOffset = root.ChildOffsetPosition;
                slot.moveParamItem = at.MoveParamItemValue ? &*at.MoveParamItemValue : nullptr;
                slot.isSilkHat = wave_->WaveClearCondition == WaveClearConditions::BossDead && group.IsRootTopShuffle;
            }
        }
    }
    appearSlots.resize(used);
}

namespace {
// Calls `take` with each record of the group's current formation, in table order.
template <class Take>
void EachGroupSlot(const Engine::RecycledFrames::Vector<EnemyPositionInfo>& slots, const EnemyPositionGroup* group, int32_t groupIndex,
                   Take take) {
    if (!group) return;
    for (const EnemyPositionInfo& slot : slots) {
        if (slot.group == groupIndex && slot.root == group->RootIndex()) take(slot);
    }
}
}  // namespace

void EnemyPositionManager::GetEnemyPositionInfoFromGroupIndex(int32_t groupIndex, bool resetPositionIndex, EnemyPositionInfoList& out) {
    if (resetPositionIndex) ResetEnemyPositionRootIndex(groupIndex);
    out.clear();
    EachGroupSlot(appearSlots, FindEnemyPositionGroup(groupIndex), groupIndex, [&](const EnemyPositionInfo& slot) { out.push_back(&slot); });
}

std::vector<EnemyPositionInfo> EnemyPositionManager::GetEnemyPositionInfoFromGroupIndexEx(int32_t groupIndex, int32_t rootIndex) const {
    std::vector<EnemyPositionInfo> out;
    for (const EnemyPositionInfo& slot : appearSlots) {
        if (slot.group == groupIndex && slot.root == rootIndex) out.push_back(slot);
    }
    return out;
}

void EnemyPositionManager::CurrentEnemyPositionInfo(EnemyPositionInfoList& out) const {
    out.clear();
    out.reserve(appearSlots.size());
    for (const auto& group : enemyPositionGroupLists) {
        const int32_t groupIndex = group->GroupIndex;
        EachGroupSlot(appearSlots, FindEnemyPositionGroup(groupIndex), groupIndex,
                      [&](const EnemyPositionInfo& slot) { out.push_back(&slot); });
    }
}

void EnemyPositionManager::EntryWaveEnemyAppearIndexes() {
    for (size_t i = 0; i < enemyPositionGroupLists.size(); ++i) {
        const auto position = static_cast<int32_t>(i);
        if (!Contains(waveEnemyAppearIndexEntryLists, position)) waveEnemyAppearIndexEntryLists.push_back(position);
    }
}

const EnemyPositionInfo* EnemyPositionManager::FindEnemyPositionInfo(int32_t group, int32_t root, int32_t slot) const {
    for (const EnemyPositionInfo& s : appearSlots) {
        if (s.group == group && s.root == root && (slot < 0 || s.slot == slot)) return &s;
    }
    return nullptr;
}

IFormationEnemy* EnemyPositionManager::MemberOf(const EnemyBaseController& enemy) const {
    for (const auto& m : members_) {
        if (m->enemy() == &enemy) return m.get();
    }
    return nullptr;
}

std::vector<IFormationEnemy*> EnemyPositionManager::Members() const {
    std::vector<IFormationEnemy*> out;
    for (const auto& m : members_) {
        if (m->enemy()) out.push_back(m.get());
    }
    return out;
}

IFormationEnemy& EnemyPositionManager::MemberFor(EnemyBaseController& enemy) {
    if (IFormationEnemy* member = MemberOf(enemy)) return *member;
    members_.push_back(std::make_unique<EnemyFormationMember>(enemy));
    return *members_.back();
}

bool EnemyPositionManager::AddEnemyGroup(int32_t groupIndex, EnemyBaseController& enemy) {
    return AddEnemyGroup(groupIndex, MemberFor(enemy));
}

bool EnemyPositionManager::CheckWaveClearOnDeath(int32_t groupIndex) {
    if (!wave_) return false;
    const auto condition = wave_->WaveClearCondition;
    const auto& targets = GroupIndexes(*wave_);
    const bool named = Contains(targets, groupIndex);
    // The dying enemy's group looks at its formation once: finished, it counts as dead.
    if (EnemyPositionGroup* group = GetEnemyPositonGroup(groupIndex);
        group && (named || condition == WaveClearConditions::AllDead || condition == WaveClearConditions::Invalid)) {
        group->Update(0.0f);
        if (group->IsFinish()) AddDeadGroupIndexes(groupIndex);
    }
    if ((condition == WaveClearConditions::BossDead || condition == WaveClearConditions::GroupDead) && !targets.empty()) {
        return std::all_of(targets.begin(), targets.end(), [&](int32_t g) { return IsDeadGroupIndexes(g) || !HasGroup(g); });
    }
    return IsAllDead();
}

void EnemyPositionManager::RemoveEnemyGroup(int32_t groupIndex, EnemyBaseController& enemy) {
    IFormationEnemy* member = MemberOf(enemy);
    if (!member) return;
    RemoveEnemyGroup(groupIndex, *member);
    members_.erase(std::remove_if(members_.begin(), members_.end(), [&](const auto& m) { return m.get() == member; }),
                   members_.end());
}

void EnemyPositionManager::SetupEnemyPosition(const Table::WaveItem& waveItem) {
    enemyPositionGroupLists.clear();
    waveEnemyAppearIndexEntryLists.clear();
    deadGroupIndexes.clear();
    // The wave's record is read in place, never written: each group takes what it needs of its
    // entry (writing its random orders and window starts into its own formations), and the spawn
    // records point at their enemies.
    wave_ = &waveItem;
    isUpdate = true;
    if (waveItem.EnemyPositionTable && waveItem.EnemyPositionTable->_list) {
        // Each list holds at most one entry a group: room for all of them at once.
        const auto& table = *waveItem.EnemyPositionTable->_list;
        enemyPositionGroupLists.reserve(table.size());
        waveEnemyAppearIndexEntryLists.reserve(table.size());
        deadGroupIndexes.reserve(table.size());
        const std::vector<ObjectID>& bosses = Framework::Items(wave_->BossObjectIDArray);
        for (const Table::EnemyPositionTableEntity& entity : table) {
            auto group = std::make_unique<EnemyPositionGroup>(*this, entity);
            if (wave_->IsExistBossObjectIDParam()) {
                if (wave_->BossObjectID != ObjectID{}) group->BossObjectID = wave_->BossObjectID;
                group->BossObjectIDArray.assign(bosses.begin(), bosses.end());
            }
            enemyPositionGroupLists.push_back(std::move(group));
        }
    }
    BuildSlots(waveItem);
}

void EnemyPositionManager::set_IsUpdate(bool value) {
    if (value != isUpdate) Debug::Log(fmt::format("EnemyPositionManager IsUpdate: {}", value));
    isUpdate = value;
}

void EnemyPositionManager::UpdateEnemyPosition(float deltaTime) {
    if (IsWaitLoadInterruptedData || !IsMyTurn() || !isUpdate) {
        // The groups do not run here, but the mark a move leaves lasts its frame as where they
        // run: kept, it would refuse this client's next move of the group, which the turn
        // player's client makes.
        for (const auto& group : enemyPositionGroupLists) {
            if (group->IsGoBack() || group->IsRootTopLoop() || group->IsRootTopShuffle()) group->ChangeFrame = false;
        }
        return;
    }
    UpdateEnemyPositionGroup(deltaTime);
}

void EnemyPositionManager::EndUpdateForWaveIndex() {
    if (host.updateWaveIndex) host.updateWaveIndex();
    isUpdate = false;
}

void EnemyPositionManager::UpdateEnemyPositionGroup(float deltaTime) {
    if (!wave_) return;
    const auto condition = wave_->WaveClearCondition;
    const auto& targets = GroupIndexes(*wave_);
    for (const auto& group : enemyPositionGroupLists) {
        if (IsClearTargetOnlyUpdate && !Contains(targets, group->GroupIndex)) continue;
        group->Update(deltaTime);
        if (condition == WaveClearConditions::BossDead || condition == WaveClearConditions::GroupDead) {
            // A clear target the table lacks counts as done, so a wave of bad data still ends.
            const bool done = std::all_of(targets.begin(), targets.end(), [&](int32_t index) {
                const EnemyPositionGroup* target = FindEnemyPositionGroup(index);
                return !target || target->IsFinish();
            });
            if (done) {
                EndUpdateForWaveIndex();
                return;
            }
        }
    }
    if (condition == WaveClearConditions::AllDead) EndUpdateForWaveIndex();
}

EnemyPositionGroup* EnemyPositionManager::GetEnemyPositonGroup(int32_t groupIndex) {
    for (const auto& group : enemyPositionGroupLists) {
        if (group->GroupIndex == groupIndex) return group.get();
    }
    return nullptr;
}

const EnemyPositionGroup* EnemyPositionManager::FindEnemyPositionGroup(int32_t groupIndex) const {
    return const_cast<EnemyPositionManager*>(this)->GetEnemyPositonGroup(groupIndex);
}

bool EnemyPositionManager::AddEnemyGroup(int32_t groupIndex, IFormationEnemy& enemy) {
    EnemyPositionGroup* group = GetEnemyPositonGroup(groupIndex);
    return group ? group->Add(enemy) : false;
}

void EnemyPositionManager::RemoveEnemyGroup(int32_t groupIndex, const IFormationEnemy& enemy) {
    if (EnemyPositionGroup* group = GetEnemyPositonGroup(groupIndex)) group->Remove(enemy);
}

std::vector<Engine::Guid> EnemyPositionManager::GroupEnemyGuids(int32_t groupIndex) const {
    std::vector<Engine::Guid> out;
    if (const EnemyPositionGroup* group = FindEnemyPositionGroup(groupIndex)) {
        for (const IFormationEnemy* e : group->EnemyList()) out.push_back(e->guid());
    }
    return out;
}

int32_t EnemyPositionManager::GetEnemyGroupNum(int32_t groupIndex) const {
    const EnemyPositionGroup* group = FindEnemyPositionGroup(groupIndex);
    return group ? group->GetNum() : 0;
}

void EnemyPositionManager::ResetEnemyPositionRootIndex(int32_t groupIndex) {
    EnemyPositionGroup* group = GetEnemyPositonGroup(groupIndex);
    if (!group) return;
    Debug::LogWarning("敵グループのRoot Indexをリセットしようとしています。 対応処理が入ってないのでプログラマーにご相談ください。");
    group->ResetRootIndex();
}

namespace {
const EnemyPositionGroup* FirstGroupWithRandomIndexParamArray(const Engine::RecycledFrames::Vector<std::unique_ptr<EnemyPositionGroup>>& groups) {
    for (const auto& group : groups) {
        if (group->HasRandomIndexParamArray()) return group.get();
    }
    return nullptr;
}
}  // namespace

bool EnemyPositionManager::GetRandomIndexParamArrayFirst(Engine::RecycledFrames::Vector<EnemyPositionGroup::RandomIndexParam>& out) const {
    out.clear();
    const EnemyPositionGroup* first = FirstGroupWithRandomIndexParamArray(enemyPositionGroupLists);
    if (first) first->GetRandomIndexParamArray(out);
    return first != nullptr;
}

int32_t EnemyPositionManager::GetRandomIndexParamArrayFirstGroupIndex() const {
    const EnemyPositionGroup* first = FirstGroupWithRandomIndexParamArray(enemyPositionGroupLists);
    return first ? first->GroupIndex : -1;
}

void EnemyPositionManager::ClearRandomIndexArrayAll() {
    for (const auto& group : enemyPositionGroupLists) group->ClearRandomIndexArray();
}

int32_t EnemyPositionManager::ScheduleRootTopShuffle(const std::vector<int32_t>& groups, bool isForceReturnTop) {
    dueShuffles_.push_back({++shufflesOrdered_, groups, isForceReturnTop});
    return shufflesOrdered_;
}

void EnemyPositionManager::RunDueRootTopShuffle(int32_t number) {
    const auto due = std::find_if(dueShuffles_.begin(), dueShuffles_.end(), [&](const DueShuffle& d) { return d.number == number; });
    if (due == dueShuffles_.end()) return;
    const DueShuffle shuffle = std::move(*due);
    dueShuffles_.erase(due);
    EnemyGroupOperations(*this).RootTopShuffleGroup(shuffle.groups, shuffle.isForceReturnTop);
    // A shuffle brings back groups that had finished: on a turn player's client that had found
    // the wave's clear targets done and stopped its groups, they would never bring their next
    // formations, and the wave could not end.
    const bool back = std::any_of(shuffle.groups.begin(), shuffle.groups.end(), [&](int32_t g) {
        const EnemyPositionGroup* group = FindEnemyPositionGroup(g);
        return group && group->IsRootTopShuffle() && !group->IsFinish();
    });
    if (back) isUpdate = true;
}

void EnemyPositionManager::RunDueRootTopShuffleOf(int32_t groupIndex) {
    // In the order they were ordered, each once.
    while (true) {
        const auto due = std::find_if(dueShuffles_.begin(), dueShuffles_.end(),
                                      [&](const DueShuffle& d) { return Contains(d.groups, groupIndex); });
        if (due == dueShuffles_.end()) return;
        RunDueRootTopShuffle(due->number);
    }
}

bool EnemyPositionManager::IsChangingFormation(int32_t groupIndex) const {
    if (IsWaitLoadInterruptedData || !IsMyTurn() || !isUpdate) return false;
    if (IsClearTargetOnlyUpdate && wave_ && !Contains(GroupIndexes(*wave_), groupIndex)) return false;
    const EnemyPositionGroup* group = FindEnemyPositionGroup(groupIndex);
    if (!group) return false;
    if (group->IsChangingFormation()) return true;
    // Its next formation is asked for and comes back through the room: until the first of it
    // joins, unless the formation has nothing to bring.
    if (!group->AwaitsItsFormation()) return false;
    bool brings = false;
    EachGroupSlot(appearSlots, group, groupIndex, [&](const EnemyPositionInfo& slot) { brings = brings || slot.kind != ObjectID::Invalid; });
    return brings;
}

void EnemyPositionManager::AddDeadGroupIndexes(int32_t groupIndex) {
    if (!Contains(deadGroupIndexes, groupIndex)) deadGroupIndexes.push_back(groupIndex);
}

void EnemyPositionManager::RemoveDeadGroupIndexes(int32_t groupIndex) {
    deadGroupIndexes.erase(std::remove(deadGroupIndexes.begin(), deadGroupIndexes.end(), groupIndex), deadGroupIndexes.end());
}

bool EnemyPositionManager::IsDeadGroupIndexes(int32_t groupIndex) const { return Contains(deadGroupIndexes, groupIndex); }

bool EnemyPositionManager::IsAllDead() const {
    return std::all_of(enemyPositionGroupLists.begin(), enemyPositionGroupLists.end(),
                       [&](const auto& group) { return IsDeadGroupIndexes(group->GroupIndex); });
}

void EnemyPositionManager::AddBossEnemyTotalLife(int32_t totalLife) {
    // Saturated: a sum past the gauge's range stays at its end.
    const int64_t sum = static_cast<int64_t>(bossEnemyTotalLife) + totalLife;
    bossEnemyTotalLife = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

BattlePorts::EnemyPositionManagerInterruptedData EnemyPositionManager::SaveInterruptedData() const {
    BattlePorts::EnemyPositionManagerInterruptedData d;
    d.IsDispTotalLifeTargetLifeGauge = isDispTotalLifeTargetLifeGauge;
    d.IsDispTargetChargeGauge = isDispTargetChargeGauge;
    d.BossEnemyTotalLife = bossEnemyTotalLife;
    for (const auto& group : enemyPositionGroupLists) d.GroupInterruptedDataArray.push_back(group->SaveInterruptedData());
    d.WaveEnemyAppearIndexEntryArray.assign(waveEnemyAppearIndexEntryLists.begin(), waveEnemyAppearIndexEntryLists.end());
    d.DeadGroupIndexeArray.assign(deadGroupIndexes.begin(), deadGroupIndexes.end());
    return d;
}

bool EnemyPositionManager::LoadInterruptedData(const BattlePorts::EnemyPositionManagerInterruptedData& record) {
    return LoadInterruptedData(record, host.liveEnemies ? host.liveEnemies() : std::vector<IFormationEnemy*>{});
}

bool EnemyPositionManager::LoadInterruptedData(const BattlePorts::EnemyPositionManagerInterruptedData& record,
                                               const std::vector<IFormationEnemy*>& enemies) {
    if (record.GroupInterruptedDataArray.size() != enemyPositionGroupLists.size()) {
        // The wave goes on with fresh groups rather than waiting for a record that never fits.
        Debug::LogError(fmt::format("EnemyPositionManager: a formation record of {} groups does not fit a wave of {}; "
                                    "the wave's groups start afresh",
                                    record.GroupInterruptedDataArray.size(), enemyPositionGroupLists.size()));
        IsWaitLoadInterruptedData = false;
        return false;
    }
    isDispTotalLifeTargetLifeGauge = record.IsDispTotalLifeTargetLifeGauge;
    isDispTargetChargeGauge = record.IsDispTargetChargeGauge;
    bossEnemyTotalLife = record.BossEnemyTotalLife;
    for (size_t i = 0; i < enemyPositionGroupLists.size(); ++i) {
        enemyPositionGroupLists[i]->LoadInterruptedData(record.GroupInterruptedDataArray[i], enemies);
    }
    for (int32_t v : record.WaveEnemyAppearIndexEntryArray) {
        if (!Contains(waveEnemyAppearIndexEntryLists, v)) waveEnemyAppearIndexEntryLists.push_back(v);
    }
    for (int32_t v : record.DeadGroupIndexeArray) AddDeadGroupIndexes(v);
    IsWaitLoadInterruptedData = false;
    return true;
}

std::string EnemyPositionManager::DigestText() const {
    std::string out;
    for (const auto& group : enemyPositionGroupLists) {
        if (!out.empty()) out += ",";
        out += group->DigestText();
    }
    if (!deadGroupIndexes.empty()) {
        // Which groups are gone, as a set: the order they went in follows each client's own clock
        // of their last deaths, and nothing reads it.
        std::vector<int32_t> dead(deadGroupIndexes.begin(), deadGroupIndexes.end());
        std::sort(dead.begin(), dead.end());
        out += " dead";
        for (int32_t g : dead) out += fmt::format(" {}", g);
    }
    return out;
}

}  // namespace Ovani::Battle
