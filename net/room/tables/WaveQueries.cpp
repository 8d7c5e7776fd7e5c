// The queries of the wave records: the kinds a wave brings, through the master records that its
// enemy slots name, and its bosses.
#include <algorithm>

#include "data/master/EnemyRecords.h"
#include "data/master/MasterDataManager.h"
#include "framework/extensions/OptionalList.h"
#include "net/room/tables/WaveTables.h"

namespace Ovani::Table {

namespace {

using Master::MasterDataManager;

using Framework::Items;

// Keeps the order in which ids are first met. The search is linear, which suits the short lists of
// one wave.
template <class Id>
void AddOnce(IdList<Id>& ids, Id id) {
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

// The overloads that take no master go through here, so without one they throw instead of
// answering with an empty list that would look like a wave with no enemies.
const MasterDataManager& WorldMaster() {
    const MasterDataManager* master = MasterDataManager::Instance();
    if (!master) throw std::runtime_error("wave queries: no master data in this world");
    return *master;
}

// Every enemy slot's info of the wave, in table order.
template <class F>
void ForEachInfo(const WaveItem& wave, F&& f) {
    // A wave without the table and a root without an info are passed over, so `f` can use its
    // argument unchecked.
    if (!wave.EnemyPositionTable) return;
    for (const EnemyPositionTableEntity& group : wave.EnemyPositionTable->List()) {
        for (const EnemyPositionRoot& root : Items(group.PositionRoots)) {
            if (root.ObjectIDInfo) f(*root.ObjectIDInfo);
        }
    }
}

// The enemy kind of a parameter id; false when the master has no such parameter.
bool EnemyKind(const MasterDataManager& master, uint32_t parameterId, IdList<ObjectID>& ids) {
    // The result tells the caller whether to go on to the children. It is also true when the kind
    // was already listed, so a repeated kind still has its children read.
    const auto parameter = master.GetEnemyParameter(parameterId);
    if (!parameter) return false;
    AddOnce(ids, static_cast<ObjectID>(parameter->EnemyTableId));
    return true;
}

// An id the master doesn't have adds nothing and raises no error.
void AddObstacle(const MasterDataManager& master, uint32_t obstacleId, IdList<ObjectID>& ids) {
    if (const auto obstacle = master.GetEnemyObstacle(obstacleId)) AddOnce(ids, static_cast<ObjectID>(obstacle->ObjectId));
}

// Zero means no skill on both sides: a zero turn skill id is not looked up, and a record whose
// EnemySkillId is zero adds nothing.
void AddSkill(const MasterDataManager& master, uint32_t turnSkillId, IdList<EnemySkillID>& ids) {
    if (turnSkillId == 0) return;
    const auto skill = master.GetEnemyTurnSkill(turnSkillId);
    if (skill && skill->EnemySkillId != 0) AddOnce(ids, static_cast<EnemySkillID>(skill->EnemySkillId));
}

}  // namespace

// Gives one entry for each of the root's params, in their order, with `k` as the position inside
// this root. They all carry the root's own ObjectIDInfo and ChildOffsetPosition. The braces fill
// EnemyPositionInfo by position, so a change to its field order must be followed here.
std::vector<EnemyPositionInfo> EnemyPositionRoot::GetEnemyPositionInfo(int32_t enemyGroupIndex) const {
    std::vector<EnemyPositionInfo> infos;
    const auto& params = Items(EnemyObjectParams);
    infos.reserve(params.size());
    for (size_t k = 0; k < params.size(); ++k) {
        infos.push_back({ObjectIDInfo, params[k].Position, params[k].EulerAngles, enemyGroupIndex, static_cast<int32_t>(k),
                         ChildOffsetPosition, params[k].MoveParamItemValue});
    }
    return infos;
}

// The index is a position in the list, not an id. The pointer leads into the table's own list, so
// it must not outlive that list or a change to it; out of range gives null.
const PlacementObjectItem* PlacementObjectTable::GetItem(int32_t index) const {
    const auto& items = Items(PlacementObjectItems);
    return index >= 0 && static_cast<size_t>(index) < items.size() ? &items[static_cast<size_t>(index)] : nullptr;
}

// Same contract as PlacementObjectTable::GetItem, over the waves in Data.
const WaveItem* WaveData::GetWaveItem(int32_t index) const {
    const auto& items = Items(Data);
    return index >= 0 && static_cast<size_t>(index) < items.size() ? &items[static_cast<size_t>(index)] : nullptr;
}

IdList<ObjectID> WaveItem::GetEnemyObjectIDList() const { return GetEnemyObjectIDList(WorldMaster()); }

IdList<ObjectID> WaveItem::GetEnemyObjectIDList(const MasterDataManager& master) const {
    // Room for a kind for every enemy a slot names (the slot's, its children's and theirs): the
    // pools ask for the list at each wave's load.
    size_t named = 0;
    // The first pass only counts. A slot with two children, one of which has three grandchildren,
    // counts 1 + (1 + 3) + 1 = 6. Duplicates and unknown ids make the final list shorter, never
    // longer.
    ForEachInfo(*this, [&](const EnemyObjectIDInfo& info) {
        ++named;
        for (const EnemyObjectChildIDInfo& child : Items(info.ChildObjectArray)) named += 1 + Items(child.GrandchildObjectArray).size();
    });
    IdList<ObjectID> ids;
    ids.reserve(named);
    ForEachInfo(*this, [&](const EnemyObjectIDInfo& info) {
        // The return leaves the lambda, so only this slot ends. A parameter the master doesn't
        // know takes its descendants with it: an unknown slot hides its children, an unknown child
        // its grandchildren.
        if (!EnemyKind(master, info.EnemyParameterTableID, ids)) return;
        for (const EnemyObjectChildIDInfo& child : Items(info.ChildObjectArray)) {
            if (!EnemyKind(master, child.EnemyParameterTableID, ids)) continue;
            for (const EnemyObjectGrandchildIDInfo& grandchild : Items(child.GrandchildObjectArray)) {
                EnemyKind(master, grandchild.EnemyParameterTableID, ids);
            }
        }
    });
    return ids;
}

IdList<ObjectID> WaveItem::GetEnemyObstacleObjectIDList() const { return GetEnemyObstacleObjectIDList(WorldMaster()); }

// Each slot gives its obstacles from one of two lists, and then its reserve obstacles whichever
// list was used.
IdList<ObjectID> WaveItem::GetEnemyObstacleObjectIDList(const MasterDataManager& master) const {
    IdList<ObjectID> ids;
    ForEachInfo(*this, [&](const EnemyObjectIDInfo& info) {
        // The newer list stands in place of the older one when it has entries.
        if (!Items(info.ObstacleInfoArray).empty()) {
            // The dereference relies on the test above: a list with entries is present.
            for (const EnemyObstacleInfo& o : *info.ObstacleInfoArray) AddObstacle(master, o.EnemyObstacleTableID, ids);
        } else {
            for (uint32_t id : Items(info.EnemyObstacleTableIDArray)) AddObstacle(master, id, ids);
        }
        for (uint32_t id : Items(info.ReserveEnemyObstacleIDs)) AddObstacle(master, id, ids);
    });
    return ids;
}

// Needs no master records, since the items carry their object ids themselves.
IdList<ObjectID> WaveItem::GetPlacementObjectIDList() const {
    IdList<ObjectID> ids;
    if (!PlacementObjectTable) return ids;
    for (const PlacementObjectItem& item : Items(PlacementObjectTable->PlacementObjectItems)) AddOnce(ids, item.PlacementObjectID);
    return ids;
}

IdList<EnemySkillID> WaveItem::GetEnemySkillIDList() const { return GetEnemySkillIDList(WorldMaster()); }

IdList<EnemySkillID> WaveItem::GetEnemySkillIDList(const MasterDataManager& master) const {
    // Room for a skill for every attack a slot names.
    size_t named = 0;
    ForEachInfo(*this, [&](const EnemyObjectIDInfo& info) {
        named += Items(info.TurnAttackInfoArray).size() + Items(info.ActiveAttackInfoArray).size();
    });
    IdList<EnemySkillID> ids;
    ids.reserve(named);
    ForEachInfo(*this, [&](const EnemyObjectIDInfo& info) {
        // Turn attacks hold their skill id in an optional Param, and one without it is skipped.
        // Active attacks hold theirs directly. Both are resolved through the same turn skill
        // records.
        for (const EnemyTurnAttackInfo& attack : Items(info.TurnAttackInfoArray)) {
            if (attack.Param) AddSkill(master, attack.Param->EnemyTurnSkillTableID, ids);
        }
        for (const EnemyActiveAttackInfo& attack : Items(info.ActiveAttackInfoArray)) AddSkill(master, attack.EnemySkillTableID, ids);
    });
    return ids;
}

// An array with entries decides alone, and the single field counts only when the array is absent
// or empty. With the array {0, 0} and BossObjectID 7 the answer is false.
bool WaveItem::IsExistBossObjectIDParam() const {
    const auto& bosses = Items(BossObjectIDArray);
    if (!bosses.empty()) return std::any_of(bosses.begin(), bosses.end(), [](ObjectID id) { return static_cast<int32_t>(id) != 0; });
    return static_cast<int32_t>(BossObjectID) != 0;
}

// Chooses between array and single field as IsExistBossObjectIDParam does, but compares ids
// plainly, without treating zero apart.
bool WaveItem::IsExistBossObjectID(ObjectID chechObjectID) const {
    const auto& bosses = Items(BossObjectIDArray);
    if (!bosses.empty()) return std::find(bosses.begin(), bosses.end(), chechObjectID) != bosses.end();
    return BossObjectID == chechObjectID;
}

}  // namespace Ovani::Table
