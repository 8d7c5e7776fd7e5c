#pragma once
// The stage and wave table records: one WaveItem per wave asset ("Wave/{EnemyPositionId}.bytes"),
// holding the wave's enemy formations, placed obstacles, supply item spots and skill item spots.
// Stored as the generated name-keyed map (serialization/MapRecord.h), LZ4-wrapped like a room
// event's payload. Members are declared in wire order; a table entity's "id" comes last, after
// its own keys. The constructors' defaults hold for records made in code; a decoded record takes
// zero, false or null for every key the asset lacks.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/RecycledFrames.h"
#include "engine/math/Vector.h"
#include "framework/utility/EasingID.h"
#include "net/room/RoomEventRecords.h"
#include "net/room/tables/TableBase.h"
#include "serialization/MapRecord.h"

namespace Ovani {
// Field object kinds, sound ids and enemy skills: 32-bit values whose names the asset and
// application layers give; the tables only carry them.
enum class ObjectID : int32_t;
enum class SoundID : int32_t;
enum class EnemySkillID : int32_t;
namespace Master {
class MasterDataManager;
}
}  // namespace Ovani

namespace Ovani::Table {

using IntList = std::optional<std::vector<int32_t>>;
using UIntList = std::optional<std::vector<uint32_t>>;
using VectorList = std::optional<std::vector<Engine::Vector3>>;
template <class T>
using List = std::optional<std::vector<T>>;
// The ids a wave's query gives, on recycled blocks: every wave of every battle asks for them anew.
template <class Id>
using IdList = Engine::RecycledFrames::Vector<Id>;

// The object kind of the preview ball of a supply spot.
inline constexpr ObjectID kObjectIdItemBall = static_cast<ObjectID>(13);

struct MoveParam {
    OVANI_MAP_RECORD(MoveParam, (float, WaitTime), (float, MoveTime), (Framework::EasingID, Ease),
                     (ObjectMeveSpaceTypeID, MoveSpaceTypeID), (Engine::Vector3, Position),
                     (Engine::Vector3, Rotation, Engine::Vector3(0.0f, 180.0f, 0.0f)), (::Ovani::SoundID, SoundID))
};

struct MoveParamItem {
    OVANI_MAP_RECORD(MoveParamItem, (bool, IsLoop, true), (List<MoveParam>, MoveParams))
};

struct EnemyTurnAttackParam {
    OVANI_MAP_RECORD(EnemyTurnAttackParam, (uint32_t, EnemyTurnSkillTableID), (uint32_t, Interval), (uint32_t, SkipInterval))
};

struct EnemyTurnAttackInfo {
    OVANI_MAP_RECORD(EnemyTurnAttackInfo, (std::optional<EnemyTurnAttackParam>, Param, EnemyTurnAttackParam{}),
                     (IntList, TargetGroupIndexes), (IntList, TargetRootIndexes), (int32_t, LimitCount), (int32_t, GroupCount),
                     (bool, IsCountDispOff), (bool, IsCountStartAfterDead), (int32_t, NextCountDispOnIndex),
                     (bool, IsExclamationDispON))
};

struct EnemyActiveAttackInfo {
    OVANI_MAP_RECORD(EnemyActiveAttackInfo, (uint32_t, EnemySkillTableID), (IntList, TargetGroupIndices),
                     (IntList, TargetRootIndices), (float, AfterTimeProgress), (bool, IsAfterDeadActive), (bool, IsChargeActive),
                     (int32_t, DamageRate))
};

struct EnemyObstacleInfo {
    OVANI_MAP_RECORD(EnemyObstacleInfo, (uint32_t, EnemyObstacleTableID), (IntList, TargetGroupIndices))
};

struct EnemyObjectGrandchildIDInfo {
    OVANI_MAP_RECORD(EnemyObjectGrandchildIDInfo, (uint32_t, EnemyParameterTableID), (uint32_t, Level, 1u), (uint32_t, LevelAtk, 1u),
                     (Engine::Vector3, OffsetPosition), (Engine::Vector3, OffsetRotation))
};

struct EnemyObjectChildIDInfo {
    OVANI_MAP_RECORD(EnemyObjectChildIDInfo, (uint32_t, EnemyParameterTableID), (uint32_t, Level, 1u), (uint32_t, LevelAtk, 1u),
                     (Engine::Vector3, OffsetPosition), (Engine::Vector3, OffsetRotation),
                     (List<EnemyObjectGrandchildIDInfo>, GrandchildObjectArray))
};

struct EnemyObjectIDInfo {
    OVANI_MAP_RECORD(EnemyObjectIDInfo, (uint32_t, EnemyParameterTableID), (uint32_t, Level, 1u), (uint32_t, LevelAtk, 1u),
                     (List<EnemyTurnAttackInfo>, TurnAttackInfoArray), (UIntList, EnemyObstacleTableIDArray),
                     (List<EnemyObstacleInfo>, ObstacleInfoArray), (Engine::Vector3, ParentOffset), (bool, IsBoss),
                     (List<EnemyObjectChildIDInfo>, ChildObjectArray), (List<EnemyActiveAttackInfo>, ActiveAttackInfoArray),
                     (UIntList, ReserveEnemyObstacleIDs))
};

struct EnemyPositionInfo;

struct EnemyPositionRoot {
    struct EnemyObjectParam {
        OVANI_MAP_RECORD(EnemyObjectParam, (Engine::Vector3, Position), (Engine::Vector3, EulerAngles),
                         (std::optional<MoveParamItem>, MoveParamItemValue))
    };
    struct RandomIndexParam {
        OVANI_MAP_RECORD(RandomIndexParam, (int32_t, index), (int32_t, tmp))
    };
    OVANI_MAP_RECORD(EnemyPositionRoot, (Engine::Vector3, ChildOffsetPosition), (std::optional<EnemyObjectIDInfo>, ObjectIDInfo),
                     (List<EnemyObjectParam>, EnemyObjectParams), (int32_t, EnemyRandomAppearCount),
                     (List<RandomIndexParam>, RandomIndexArray), (int32_t, EnemyRandomAppearIndex),
                     (bool, IsUseCommonEnemyRandomTable))

    // One slot per position of the root, in order, for the formation group `enemyGroupIndex`.
    std::vector<EnemyPositionInfo> GetEnemyPositionInfo(int32_t enemyGroupIndex) const;
};

// One formation slot as the formations take it: the enemy, where it stands and how it moves.
struct EnemyPositionInfo {
    std::optional<EnemyObjectIDInfo> objectIDInfo;
    Engine::Vector3 position;
    Engine::Vector3 rotation;
    int32_t enemyGroupIndex = 0;
    int32_t enemyRootDataIndex = 0;
    Engine::Vector3 childOffsetPosition;
    std::optional<MoveParamItem> moveParamItem;
};

// One enemy group (its id is the group index).
struct EnemyPositionTableEntity : TableEntityBase<EnemyPositionTableEntity, int32_t> {
    OVANI_MAP_RECORD(EnemyPositionTableEntity, (float, FormationChangeTime, 2.0f), (bool, IsLoop),
                     (List<EnemyPositionRoot>, PositionRoots), (std::optional<std::string>, EntityName), (bool, IsGoBack),
                     (bool, IsRootTopLoop), (float, RootTopChangeTime), (bool, IsRootTopShuffle), (int32_t, id))

    int32_t GetEnemyPositionRootArrayNum() const { return PositionRoots ? static_cast<int32_t>(PositionRoots->size()) : 0; }
};

struct EnemyPositionTable : TableBase<EnemyPositionTable, EnemyPositionTableEntity, int32_t> {
    OVANI_MAP_RECORD(EnemyPositionTable, (::Ovani::Table::List<EnemyPositionTableEntity>, _list))
};

struct PlacementObjectItem {
    OVANI_MAP_RECORD(PlacementObjectItem, (ObjectID, PlacementObjectID), (Engine::Vector3, Position), (Engine::Vector3, Rotation),
                     (Engine::Vector3, Scale, Engine::Vector3(1.0f, 1.0f, 1.0f)), (std::optional<MoveParamItem>, MoveParamItemValue, MoveParamItem{}))
};

struct PlacementObjectTable {
    OVANI_MAP_RECORD(PlacementObjectTable, (List<PlacementObjectItem>, PlacementObjectItems))

    // The item at `index`, or null past the end.
    const PlacementObjectItem* GetItem(int32_t index) const;
    int32_t GetItemNum() const { return PlacementObjectItems ? static_cast<int32_t>(PlacementObjectItems->size()) : 0; }
};

struct SkillItemRoot {
    OVANI_MAP_RECORD(SkillItemRoot, (VectorList, Positions))
};

struct SupplyItemRoot {
    OVANI_MAP_RECORD(SupplyItemRoot, (int32_t, LotteryBaseParam, 200), (VectorList, Positions),
                     (ObjectID, PreviewObjectID, kObjectIdItemBall))
};

struct SupplyItemPositionTableEntity : TableEntityBase<SupplyItemPositionTableEntity, PhaseSupplyItemPositionID> {
    OVANI_MAP_RECORD(SupplyItemPositionTableEntity, (List<SupplyItemRoot>, SupplyItemRoots), (PhaseSupplyItemPositionID, id))
};

struct SupplyItemPositionTable
    : TableBase<SupplyItemPositionTable, SupplyItemPositionTableEntity, PhaseSupplyItemPositionID> {
    OVANI_MAP_RECORD(SupplyItemPositionTable, (::Ovani::Table::List<SupplyItemPositionTableEntity>, _list))
};

// One wave of a quest.
struct WaveItem {
    OVANI_MAP_RECORD(WaveItem, (IntList, BossWaveAddGroupIndexes), (bool, IsHpGuageHideBoss),
                     (WaveClearConditions, WaveClearCondition, WaveClearConditions::AllDead), (ObjectID, BossObjectID),
                     (List<ObjectID>, BossObjectIDArray), (IntList, GroupIndexes),
                     (std::optional<::Ovani::Table::SupplyItemPositionTable>, SupplyItemPositionTable),
                     (std::optional<::Ovani::Table::SkillItemRoot>, SkillItemRoot),
                     (std::optional<::Ovani::Table::EnemyPositionTable>, EnemyPositionTable),
                     (std::optional<::Ovani::Table::PlacementObjectTable>, PlacementObjectTable))

    // The kinds a wave brings, each a new list of distinct ids in first-seen order, for the pools
    // to load and release. Master records that are missing are skipped (a missing enemy parameter
    // with everything below it). The forms without a master use the world's master data.
    IdList<ObjectID> GetEnemyObjectIDList() const;
    IdList<ObjectID> GetEnemyObjectIDList(const Master::MasterDataManager& master) const;
    IdList<ObjectID> GetEnemyObstacleObjectIDList() const;
    IdList<ObjectID> GetEnemyObstacleObjectIDList(const Master::MasterDataManager& master) const;
    IdList<ObjectID> GetPlacementObjectIDList() const;
    IdList<EnemySkillID> GetEnemySkillIDList() const;
    IdList<EnemySkillID> GetEnemySkillIDList(const Master::MasterDataManager& master) const;
    // Whether the wave names a boss, and whether `chechObjectID` is one of its bosses: the array
    // form when it has entries, else the single form.
    bool IsExistBossObjectIDParam() const;
    bool IsExistBossObjectID(ObjectID chechObjectID) const;
};

struct WaveData {
    OVANI_MAP_RECORD(WaveData, (List<WaveItem>, Data))

    const WaveItem* GetWaveItem(int32_t index) const;
    int32_t GetWaveItemNum() const { return Data ? static_cast<int32_t>(Data->size()) : 0; }
};

// What a wave asset may hold: its expanded size, and the elements of any one list in it.
struct WaveLimits {
    size_t maxBytes = size_t{4} << 20;
    size_t maxListLength = 4096;
};

// The asset address of a wave: "Wave/" + its EnemyPositionId + ".bytes".
std::string WaveAssetAddress(uint32_t enemyPositionId);

// Decodes a wave asset (LZ4-wrapped or plain). An asset that is larger than the limits, does not
// decode or holds a list longer than allowed throws a MessagePackError naming the problem; no
// record comes back then.
WaveItem DecodeWaveItem(std::span<const uint8_t> bytes, const WaveLimits& limits = {});
// The same into `into`, written over: it ends as the record a fresh decode gives, nothing of what
// it held staying, and the lists it held keep their storage for the new record's. After a throw it
// holds part of either and is to be dropped.
void DecodeWaveItem(std::span<const uint8_t> bytes, WaveItem& into, const WaveLimits& limits = {});

// Puts the table records into the generated resolver (once per process).
void RegisterWaveTableFormatters();

}  // namespace Ovani::Table
