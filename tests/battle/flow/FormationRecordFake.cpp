/*
 * Turns a wave's formation table into spawn slots and groups, tracks which enemies belong to each
 * group by guid, and carries that state into and out of the suspend record. SetupEnemyPosition
 * comes first for a wave, because it sets the number of groups that the index checks and the
 * loading rely on. Saving joins each group's stored progress with values read from the live
 * enemies and the wave table. Loading puts the progress back and rebuilds the membership from the
 * enemy manager, so the enemies must exist before it runs.
 */
#include "battle/flow/FormationRecordFake.h"

#include <algorithm>
#include <limits>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/standin/WaveListItems.h"
#include "data/master/EnemyRecords.h"
#include "data/master/MasterDataManager.h"
#include "engine/core/World.h"

namespace Ovani::Battle {

void FormationRecordFake::SetupEnemyPosition(const Table::WaveItem& waveItem) {
    // The slots read the enemies of the fake's own copy, which lives as long as they do.
    wave_ = waveItem;
    // Slots of an earlier wave point into the copy just replaced, so none may be kept.
    appearSlots.clear();
    int32_t groups = 0;
    if (wave_->EnemyPositionTable) {
        for (const Table::EnemyPositionTableEntity& group : wave_->EnemyPositionTable->List()) {
            // Group ids index the formation: a table of wild ids is not a formation.
            if (group.id < 0 || group.id >= 64) continue;
            // The count follows the highest id, not the number of entities: ids 0 and 2 give three
            // groups, with group 1 left empty.
            groups = std::max(groups, group.id + 1);
            const auto& roots = ListedItems(group.PositionRoots);
            for (size_t r = 0; r < roots.size(); ++r) {
                // A root without object info gives no slots but still uses up its index, so the
                // roots after it keep their place in the table.
                if (!roots[r].ObjectIDInfo) continue;
                const auto& info = *roots[r].ObjectIDInfo;
                const auto& params = ListedItems(roots[r].EnemyObjectParams);
                for (size_t k = 0; k < params.size(); ++k) {
                    EnemyPositionInfo slot;
                    slot.info = &info;
                    const auto* master = Master::MasterDataManager::Instance();
                    const auto parameter = master ? master->GetEnemyParameter(info.EnemyParameterTableID) : nullptr;
                    // Without master data or a matching row the slot is still made, with an
                    // invalid kind.
                    slot.kind = parameter ? static_cast<ObjectID>(parameter->EnemyTableId) : ObjectID::Invalid;
                    slot.position = params[k].Position;
                    slot.rotation = params[k].EulerAngles;
                    slot.group = group.id;
                    slot.root = static_cast<int32_t>(r);
                    slot.slot = static_cast<int32_t>(k);
                    slot.childOffset = roots[r].ChildOffsetPosition;
                    // Points into the wave's own parameters, or is null when the position has
                    // none.
                    slot.moveParamItem = params[k].MoveParamItemValue ? &*params[k].MoveParamItemValue : nullptr;
                    slot.isSilkHat = waveItem.WaveClearCondition == WaveClearConditions::BossDead && group.IsRootTopShuffle;
                    appearSlots.push_back(slot);
                }
            }
        }
    }
    // All groups are made anew, dropping old members and progress. A wave without a usable table
    // still gets one group, so index 0 stays valid.
    formation.assign(static_cast<size_t>(std::max(groups, 1)), FormationGroupFake{});
}

// A negative slot matches any, giving the root's first position in table order. The pointer refers
// into appearSlots and ends with the next setup.
const EnemyPositionInfo* FormationRecordFake::FindEnemyPositionInfo(int32_t group, int32_t root, int32_t slot) const {
    const auto it = std::find_if(appearSlots.begin(), appearSlots.end(), [&](const EnemyPositionInfo& s) {
        return s.group == group && s.root == root && (slot < 0 || s.slot == slot);
    });
    return it == appearSlots.end() ? nullptr : &*it;
}

// Adding an enemy twice keeps one entry and still returns true; false means only that the group
// does not exist.
bool FormationRecordFake::AddEnemyGroup(int32_t groupIndex, EnemyBaseController& enemy) {
    if (!HasGroup(groupIndex)) return false;
    auto& enemies = formation[static_cast<size_t>(groupIndex)].enemies;
    if (std::find(enemies.begin(), enemies.end(), enemy.guid()) == enemies.end()) enemies.push_back(enemy.guid());
    return true;
}

void FormationRecordFake::RemoveEnemyGroup(int32_t groupIndex, EnemyBaseController& enemy) {
    if (HasGroup(groupIndex)) std::erase(formation[static_cast<size_t>(groupIndex)].enemies, enemy.guid());
}

// The sum is made in 64 bits and then clamped: 2147483000 plus 1000 stops at 2147483647 instead of
// overflowing.
void FormationRecordFake::AddBossEnemyTotalLife(int32_t life) {
    bossEnemyTotalLife = static_cast<int32_t>(std::clamp<int64_t>(int64_t{bossEnemyTotalLife} + life,
                                                                  std::numeric_limits<int32_t>::min(),
                                                                  std::numeric_limits<int32_t>::max()));
}

BattlePorts::EnemyPositionManagerInterruptedData FormationRecordFake::SaveInterruptedData() const {
    BattlePorts::EnemyPositionManagerInterruptedData record;
    record.IsDispTotalLifeTargetLifeGauge = IsDispTotalLifeTargetLifeGaugeFlag;
    record.IsDispTargetChargeGauge = IsDispTargetChargeGaugeFlag;
    record.BossEnemyTotalLife = bossEnemyTotalLife;
    for (size_t g = 0; g < formation.size(); ++g) {
        // Works on a copy, so the values filled in for the record do not flow back into the
        // running group.
        BattlePorts::EnemyPositionGroupInterruptedData group = formation[g].progress;
        FillGroupBackups(static_cast<int32_t>(g), group);
        record.GroupInterruptedDataArray.push_back(std::move(group));
    }
    record.WaveEnemyAppearIndexEntryArray = waveEnemyAppearIndexEntryLists;
    record.DeadGroupIndexeArray = deadGroupIndexes;
    return record;
}

bool FormationRecordFake::LoadInterruptedData(const BattlePorts::EnemyPositionManagerInterruptedData& record) {
    // The groups come from the wave's table: a record of another shape belongs to other data.
    if (record.GroupInterruptedDataArray.size() != formation.size()) return false;
    IsDispTotalLifeTargetLifeGaugeFlag = record.IsDispTotalLifeTargetLifeGauge;
    IsDispTargetChargeGaugeFlag = record.IsDispTargetChargeGauge;
    bossEnemyTotalLife = record.BossEnemyTotalLife;
    for (size_t i = 0; i < formation.size(); ++i) formation[i].progress = record.GroupInterruptedDataArray[i];
    waveEnemyAppearIndexEntryLists.insert(waveEnemyAppearIndexEntryLists.end(), record.WaveEnemyAppearIndexEntryArray.begin(),
                                          record.WaveEnemyAppearIndexEntryArray.end());
    deadGroupIndexes.insert(deadGroupIndexes.end(), record.DeadGroupIndexeArray.begin(), record.DeadGroupIndexeArray.end());
    // The enemies made again from the file join the groups they were in, in the registry's order.
    for (auto& group : formation) group.enemies.clear();
    // Without an enemy manager the groups stay empty and the load still succeeds.
    if (const EnemyManager* enemies = EnemyManager::Of(world_)) {
        for (EnemyBaseController* enemy : enemies->Lists()) {
            if (enemy->IsDisAppeared() || !HasGroup(enemy->enemyGroupIndex())) continue;
            formation[static_cast<size_t>(enemy->enemyGroupIndex())].enemies.push_back(enemy->guid());
        }
    }
    // Reached only by an accepted record; a refused one leaves the flag as it was.
    IsWaitLoadInterruptedData = false;
    return true;
}

// Overwrites only what it can find: with no wave, no matching boss or no valid root, the values
// copied from the progress stay in the record.
void FormationRecordFake::FillGroupBackups(int32_t groupIndex, BattlePorts::EnemyPositionGroupInterruptedData& group) const {
    const Table::WaveItem* w = wave_ ? &*wave_ : nullptr;
    if (!w) return;
    if (w->BossObjectID != ObjectID{}) {
        const EnemyManager* enemies = EnemyManager::Of(world_);
        for (EnemyBaseController* e : enemies ? enemies->Lists() : std::vector<EnemyBaseController*>{}) {
            // The first enemy still present with the boss's kind in this group supplies life and
            // countdowns; the break ignores further ones.
            if (e->IsDisAppeared() || e->groupIndex != groupIndex || e->kind != w->BossObjectID) continue;
            group.BossHPBackup = e->life;
            group.TurnAttackWorkBackupArray.clear();
            group.TurnAttackWorkBackupArray = e->turnAttack.Record();
            break;
        }
    }
    if (!w->EnemyPositionTable) return;
    for (const Table::EnemyPositionTableEntity& entity : w->EnemyPositionTable->List()) {
        if (entity.id != groupIndex) continue;
        const auto& roots = ListedItems(entity.PositionRoots);
        // RootIndex comes from the group's progress and may not fit this table, so it is checked
        // before it indexes the roots.
        if (group.RootIndex < 0 || static_cast<size_t>(group.RootIndex) >= roots.size()) return;
        const auto& order = ListedItems(roots[static_cast<size_t>(group.RootIndex)].RandomIndexArray);
        group.IsExistRandomIndexParam = !order.empty();
        group.RandomIndexParamArray.clear();
        for (const auto& entry : order) group.RandomIndexParamArray.push_back({entry.index, entry.tmp});
        // The first entity with the id decides, even if a later one repeats it.
        return;
    }
}


}  // namespace Ovani::Battle
