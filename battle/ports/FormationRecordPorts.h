#pragma once
// The enemy formations' part of the game line of a suspend file: the formation manager writes
// its record when a snapshot is taken and reads it back when a battle resumes in the same wave.
// The key names are the file format (misspellings included).
#include <cstdint>
#include <vector>

#include "engine/core/Guid.h"
#include "engine/core/Members.h"
#include "engine/math/Vector.h"

namespace Ovani::BattlePorts {

// The countdown of one of a boss's turn attacks, kept by its group between shuffles.
struct TurnAttackWorkInterruptedData {
    int32_t countDownToShot = 0;
    int32_t remainingShot = -2;  // -2: unlimited
    int32_t nextCountDispOnIndex = 0;
    bool IsCountDispOff = false;
    bool IsExclamationDispON = false;
    bool IsCountStartAfterDead = false;
    std::vector<int32_t> TargetGroupIndexes;
    bool IsExistDeadEnemy = false;
    int32_t countDownSkip = 0;

    OVANI_RECORD(TurnAttackWorkInterruptedData, Field("countDownToShot", &TurnAttackWorkInterruptedData::countDownToShot),
                 Field("remainingShot", &TurnAttackWorkInterruptedData::remainingShot),
                 Field("nextCountDispOnIndex", &TurnAttackWorkInterruptedData::nextCountDispOnIndex),
                 Field("IsCountDispOff", &TurnAttackWorkInterruptedData::IsCountDispOff),
                 Field("IsExclamationDispON", &TurnAttackWorkInterruptedData::IsExclamationDispON),
                 Field("IsCountStartAfterDead", &TurnAttackWorkInterruptedData::IsCountStartAfterDead),
                 Field("TargetGroupIndexes", &TurnAttackWorkInterruptedData::TargetGroupIndexes),
                 Field("IsExistDeadEnemy", &TurnAttackWorkInterruptedData::IsExistDeadEnemy),
                 Field("countDownSkip", &TurnAttackWorkInterruptedData::countDownSkip));
};

// One slot of a formation's random appearance order.
struct RandomIndexInterruptedData {
    int32_t index = 0;
    int32_t tmp = 0;  // stored, not read
    OVANI_RECORD(RandomIndexInterruptedData, Field("index", &RandomIndexInterruptedData::index),
                 Field("tmp", &RandomIndexInterruptedData::tmp));
};

// One formation group's progress along its roots. Files written before the last two arrays
// existed read with them empty. `RandomAppearIndex` is the window start of the formation at
// `RootIndex` (which of its random order's candidates its next spawn shows): without it a group
// resumed after its candidates came on would show the first ones again. -1 (older files): the
// group keeps its table's.
struct EnemyPositionGroupInterruptedData {
    int32_t GroupIndex = -1;
    int32_t RootIndex = 0;
    int32_t RootLargestIndex = 0;
    int32_t CurentRootIndex = 0;
    int32_t RealCurentRootIndex = 0;
    int32_t BossHPBackup = -1;
    bool IsFirstAppear = true;
    Engine::Vector3 BeforePosition{};
    int32_t EntryIndex = 0;
    bool IsFinish = false;
    bool IsExistRandomIndexParam = false;
    std::vector<TurnAttackWorkInterruptedData> TurnAttackWorkBackupArray;
    std::vector<RandomIndexInterruptedData> RandomIndexParamArray;
    int32_t RandomAppearIndex = -1;

    OVANI_RECORD(EnemyPositionGroupInterruptedData, Field("GroupIndex", &EnemyPositionGroupInterruptedData::GroupIndex),
                 Field("RootIndex", &EnemyPositionGroupInterruptedData::RootIndex),
                 Field("RootLargestIndex", &EnemyPositionGroupInterruptedData::RootLargestIndex),
                 Field("CurentRootIndex", &EnemyPositionGroupInterruptedData::CurentRootIndex),
                 Field("RealCurentRootIndex", &EnemyPositionGroupInterruptedData::RealCurentRootIndex),
                 Field("BossHPBackup", &EnemyPositionGroupInterruptedData::BossHPBackup),
                 Field("IsFirstAppear", &EnemyPositionGroupInterruptedData::IsFirstAppear),
                 Field("BeforePosition", &EnemyPositionGroupInterruptedData::BeforePosition),
                 Field("EntryIndex", &EnemyPositionGroupInterruptedData::EntryIndex),
                 Field("IsFinish", &EnemyPositionGroupInterruptedData::IsFinish),
                 Field("IsExistRandomIndexParam", &EnemyPositionGroupInterruptedData::IsExistRandomIndexParam),
                 Field("TurnAttackWorkBackupArray", &EnemyPositionGroupInterruptedData::TurnAttackWorkBackupArray),
                 Field("RandomIndexParamArray", &EnemyPositionGroupInterruptedData::RandomIndexParamArray),
                 Field("RandomAppearIndex", &EnemyPositionGroupInterruptedData::RandomAppearIndex));
};

// The wave's formations: the target gauges shown, the boss's total life, one record per group in
// group order, and which entries have appeared and which groups are dead.
struct EnemyPositionManagerInterruptedData {
    bool IsDispTotalLifeTargetLifeGauge = false;
    bool IsDispTargetChargeGauge = false;
    int32_t BossEnemyTotalLife = 0;
    std::vector<EnemyPositionGroupInterruptedData> GroupInterruptedDataArray;
    std::vector<int32_t> WaveEnemyAppearIndexEntryArray;
    std::vector<int32_t> FinishGroupIndexeArray;  // never filled; kept for the file's shape
    std::vector<int32_t> DeadGroupIndexeArray;

    OVANI_RECORD(EnemyPositionManagerInterruptedData,
                 Field("IsDispTotalLifeTargetLifeGauge", &EnemyPositionManagerInterruptedData::IsDispTotalLifeTargetLifeGauge),
                 Field("IsDispTargetChargeGauge", &EnemyPositionManagerInterruptedData::IsDispTargetChargeGauge),
                 Field("BossEnemyTotalLife", &EnemyPositionManagerInterruptedData::BossEnemyTotalLife),
                 Field("GroupInterruptedDataArray", &EnemyPositionManagerInterruptedData::GroupInterruptedDataArray),
                 Field("WaveEnemyAppearIndexEntryArray",
                       &EnemyPositionManagerInterruptedData::WaveEnemyAppearIndexEntryArray),
                 Field("FinishGroupIndexeArray", &EnemyPositionManagerInterruptedData::FinishGroupIndexeArray),
                 Field("DeadGroupIndexeArray", &EnemyPositionManagerInterruptedData::DeadGroupIndexeArray));
};

// Provided by the formation manager.
class IEnemyFormationRecord {
public:
    virtual ~IEnemyFormationRecord() = default;
    virtual EnemyPositionManagerInterruptedData SaveInterruptedData() const = 0;
    // Applies the record only when it holds one group record per formation group; a record of
    // another shape changes nothing and gives false.
    virtual bool LoadInterruptedData(const EnemyPositionManagerInterruptedData& record) = 0;
};

// An enemy made again from its record: told, before it reads the record, whether the battle
// resumes in the enemies' turn (a moving or acting enemy then waits). Provided by the enemies.
class IResumedEnemy {
public:
    virtual ~IResumedEnemy() = default;
    virtual void SetResumeInEnemyAttack(bool inEnemyAttack) = 0;
};

// What a resume asks of the enemy manager once the formations are back: its boss list, and what
// the restored record says the target gauges show. Provided by the enemy manager.
class IResumedFormation {
public:
    virtual ~IResumedFormation() = default;
    virtual void ClearBossList() = 0;
    virtual void AddBossList(const Engine::Guid& enemy) = 0;
    virtual bool ShowsTotalLifeTargetGauge() const = 0;
    virtual bool ShowsTargetChargeGauge() const = 0;
    virtual int32_t BossTotalLife() const = 0;
    // The notices of a resume to the live enemies: every object has been made again; this enemy
    // has joined the formations; the interrupted appearance is over.
    virtual void NotifyFinishedCreateObject() {}
    virtual void NotifyFinishedEnemyPositionManagerAdd(const Engine::Guid& /*enemy*/) {}
    virtual void NotifyInterruptedFinishAppear() {}
};

// The battle screen's target gauges over the bosses' life and the charge.
class ITargetGauges {
public:
    virtual ~ITargetGauges() = default;
    virtual void SetTotalLifeTargetLifeGauge(int32_t life, int32_t totalLife) = 0;
    // `toLastGauge`: the waves left to the last, which picks the gauge's look.
    virtual void SetEnableTargetLifeGauge(bool enable, int32_t toLastGauge) = 0;
    virtual void SetEnableTargetChargeGauge(bool enable) = 0;
    // The charge bar of the target gauge: a value against its maximum, and its flicker.
    virtual void SetChargeGauge(int32_t /*max*/, int32_t /*now*/) {}
    virtual void PlayChargeGaugeAnimation() {}
    virtual void StopChargeGaugeAnimation() {}
    // A rate marker at `rate` percent of the target life gauge: its number, which
    // SetTargetLifeGaugeMarkerVisible takes (-1: none is drawn). Numbers are never handed out
    // twice in a battle, so an old boss's number never reaches a later boss's marker.
    virtual int32_t CreateTargetLifeGaugeMarker(int32_t /*rate*/) { return -1; }
    virtual void SetTargetLifeGaugeMarkerVisible(int32_t /*marker*/, bool /*visible*/, bool /*isAnimation*/) {}
};

}  // namespace Ovani::BattlePorts
