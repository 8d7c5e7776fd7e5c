#include "battle/enemy/EnemyPositionManager.h"

#include <fmt/format.h>

#include <algorithm>

#include "battle/enemy/FormationEnemy.h"
#include "engine/core/Debug.h"

namespace Ovani::Battle {

using Engine::Debug;

namespace {

bool Contains(const std::vector<int32_t>& list, int32_t value) { return std::find(list.begin(), list.end(), value) != list.end(); }

const std::vector<int32_t>& GroupIndexes(const Table::WaveItem& wave) {
    static const std::vector<int32_t> kNone;
    return wave.GroupIndexes ? *wave.GroupIndexes : kNone;
}

}  // namespace

EnemyPositionManager::EnemyPositionManager() = default;
EnemyPositionManager::~EnemyPositionManager() = default;

const Table::EnemyPositionTable* EnemyPositionManager::CurrentEnemyPositionTable() const {
    return wave_ && wave_->EnemyPositionTable ? &*wave_->EnemyPositionTable : nullptr;
}

void EnemyPositionManager::SetupEnemyPosition(const Table::WaveItem& waveItem) {
    enemyPositionGroupLists.clear();
    waveEnemyAppearIndexEntryLists.clear();
    deadGroupIndexes.clear();
    wave_ = waveItem;
    if (!wave_->EnemyPositionTable || !wave_->EnemyPositionTable->_list) return;
    std::vector<ObjectID> bosses = wave_->BossObjectIDArray ? *wave_->BossObjectIDArray : std::vector<ObjectID>{};
    for (Table::EnemyPositionTableEntity& entity : *wave_->EnemyPositionTable->_list) {
        auto group = std::make_unique<EnemyPositionGroup>(*this, entity);
        if (wave_->IsExistBossObjectIDParam()) {
            if (wave_->BossObjectID != ObjectID{}) group->BossObjectID = wave_->BossObjectID;
            group->BossObjectIDArray = bosses;
        }
        enemyPositionGroupLists.push_back(std::move(group));
    }
}

void EnemyPositionManager::set_IsUpdate(bool value) {
    if (value != isUpdate) Debug::Log(fmt::format("EnemyPositionManager IsUpdate: {}", value));
    isUpdate = value;
}

void EnemyPositionManager::UpdateEnemyPosition(float deltaTime) {
    if (IsWaitLoadInterruptedData || !IsMyTurn() || !isUpdate) return;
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

int32_t EnemyPositionManager::GetEnemyGroupNum(int32_t groupIndex) const {
    const EnemyPositionGroup* group = FindEnemyPositionGroup(groupIndex);
    return group ? group->GetNum() : 0;
}

std::vector<Table::EnemyPositionInfo> EnemyPositionManager::GetEnemyPositionInfoFromGroupIndex(int32_t groupIndex,
                                                                                               bool resetPositionIndex) {
    EnemyPositionGroup* group = GetEnemyPositonGroup(groupIndex);
    if (!group) return {};
    if (resetPositionIndex) {
        Debug::LogWarning("敵グループのRoot Indexをリセットしようとしています。 対応処理が入ってないのでプログラマーにご相談ください。");
        group->ResetRootIndex();
    }
    const Table::EnemyPositionRoot* root = group->Root(group->RootIndex());
    return root ? root->GetEnemyPositionInfo(groupIndex) : std::vector<Table::EnemyPositionInfo>{};
}

std::vector<Table::EnemyPositionInfo> EnemyPositionManager::GetEnemyPositionInfoFromGroupIndexEx(int32_t groupIndex,
                                                                                                 int32_t rootIndex) const {
    const EnemyPositionGroup* group = FindEnemyPositionGroup(groupIndex);
    const Table::EnemyPositionRoot* root = group ? group->Root(rootIndex) : nullptr;
    return root ? root->GetEnemyPositionInfo(groupIndex) : std::vector<Table::EnemyPositionInfo>{};
}

std::optional<std::vector<Table::EnemyPositionInfo>> EnemyPositionManager::GetEnemyPositionInfo() {
    const Table::EnemyPositionTable* table = CurrentEnemyPositionTable();
    if (!table || table->List().empty()) return std::nullopt;
    std::vector<Table::EnemyPositionInfo> all;
    const auto& entities = table->List();
    for (size_t i = 0; i < entities.size(); ++i) {
        const auto position = static_cast<int32_t>(i);
        if (!Contains(waveEnemyAppearIndexEntryLists, position)) waveEnemyAppearIndexEntryLists.push_back(position);
        auto infos = GetEnemyPositionInfoFromGroupIndex(entities[i].id, false);
        all.insert(all.end(), infos.begin(), infos.end());
    }
    return all;
}

std::optional<std::vector<Table::EnemyPositionRoot::RandomIndexParam>> EnemyPositionManager::GetRandomIndexParamArrayFirst() const {
    for (const auto& group : enemyPositionGroupLists) {
        if (auto order = group->GetRandomIndexParamArray()) return order;
    }
    return std::nullopt;
}

int32_t EnemyPositionManager::GetRandomIndexParamArrayFirstGroupIndex() const {
    for (const auto& group : enemyPositionGroupLists) {
        if (group->GetRandomIndexParamArray()) return group->GroupIndex;
    }
    return -1;
}

void EnemyPositionManager::ClearRandomIndexArrayAll() {
    for (const auto& group : enemyPositionGroupLists) group->ClearRandomIndexArray();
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
    d.IsDispTotalLifeTargetLifeGauge = IsDispTotalLifeTargetLifeGauge;
    d.IsDispTargetChargeGauge = IsDispTargetChargeGauge;
    d.BossEnemyTotalLife = bossEnemyTotalLife;
    for (const auto& group : enemyPositionGroupLists) d.GroupInterruptedDataArray.push_back(group->SaveInterruptedData());
    d.WaveEnemyAppearIndexEntryArray = waveEnemyAppearIndexEntryLists;
    d.DeadGroupIndexeArray = deadGroupIndexes;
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
    IsDispTotalLifeTargetLifeGauge = record.IsDispTotalLifeTargetLifeGauge;
    IsDispTargetChargeGauge = record.IsDispTargetChargeGauge;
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
        out += " dead";
        for (int32_t g : deadGroupIndexes) out += fmt::format(" {}", g);
    }
    return out;
}

}  // namespace Ovani::Battle
