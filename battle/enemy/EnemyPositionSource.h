#pragma once
// What the enemy manager asks of the wave's formations: the spawn records of the current
// formations, the record a creation names by its slot, and the groups an enemy joins and leaves.
// The position manager implements it and gives it to the world.
#include <cstdint>
#include <optional>
#include <vector>

#include "battle/field/FieldIds.h"
#include "engine/core/RecycledFrames.h"
#include "engine/math/Vector.h"
#include "net/room/tables/WaveTables.h"

namespace Ovani::Battle {

class EnemyBaseController;

// What a spawn record made in code names before it is given an enemy: no rows, no attacks.
inline const Table::EnemyObjectIDInfo kNoFormationEnemy{};

// The spawn record of one enemy of a formation: the formation's enemy, one of its positions and
// where that position sits (group, formation (root) and index within the formation).
struct EnemyPositionInfo {
    // The formation's enemy as its wave's record holds it, read in place: the record stays whole
    // for as long as the records built from it (and the enemies made from those) are read.
    const Table::EnemyObjectIDInfo* info = &kNoFormationEnemy;
    // The kind its master parameter names (Invalid without a row).
    ObjectID kind{};
    Engine::Vector3 position, rotation;
    int32_t group = 0, root = 0, slot = 0;
    // A silk hat's place: a group that shuffles its roots' tops in a boss-dead wave.
    bool isSilkHat = false;
    // Where the root places the children of its enemies.
    Engine::Vector3 childOffset;
    // The slot's moves in the wave's record (none: it stands), read in place as `info` is.
    const Table::MoveParamItem* moveParamItem = nullptr;
};

// A list of spawn records by address, on recycled blocks: the appearance and the boss count of
// every wave of every battle take one.
using EnemyPositionInfoList = Engine::RecycledFrames::Vector<const EnemyPositionInfo*>;

class IEnemyPositionSource {
public:
    virtual ~IEnemyPositionSource() = default;
    // Builds the groups of a wave. The spawn records, and the enemies made from them, read the
    // record in place: it is to stay whole and where it is while they live (the wave controller
    // keeps every wave's record for the battle).
    virtual void SetupEnemyPosition(const Table::WaveItem& waveItem) = 0;
    // A record that ends with the call would leave them reading freed storage.
    void SetupEnemyPosition(const Table::WaveItem&& waveItem) = delete;
    // The spawn records of every group's current formation, in table order, as the records this
    // source holds: written over what `out` held, so that a caller keeping `out` from call to
    // call reuses its storage. They stay valid until the next SetupEnemyPosition, which alone
    // builds the records again; which ones are current is taken at the call.
    virtual void CurrentEnemyPositionInfo(EnemyPositionInfoList& out) const = 0;
    // The same records as copies.
    std::vector<EnemyPositionInfo> GetEnemyPositionInfo() const {
        EnemyPositionInfoList current;
        CurrentEnemyPositionInfo(current);
        std::vector<EnemyPositionInfo> copies;
        copies.reserve(current.size());
        for (const EnemyPositionInfo* slot : current) copies.push_back(*slot);
        return copies;
    }
    // Notes that the records of every formation of the wave have been handed out (the resume
    // record keeps which ones were); the reads above never note anything.
    virtual void EntryWaveEnemyAppearIndexes() {}
    // The record at that slot of the wave, or null; a slot of -1 takes the first of the root.
    virtual const EnemyPositionInfo* FindEnemyPositionInfo(int32_t group, int32_t root, int32_t slot) const = 0;
    virtual bool HasGroup(int32_t groupIndex) const = 0;
    // A new enemy joins its group: true when it is to appear, false when it stays hidden.
    virtual bool AddEnemyGroup(int32_t groupIndex, EnemyBaseController& enemy) = 0;
    virtual void RemoveEnemyGroup(int32_t groupIndex, EnemyBaseController& enemy) = 0;
    // The bosses' summed life of this wave and the battle screen's two gauge flags.
    virtual void AddBossEnemyTotalLife(int32_t life) = 0;
    virtual int32_t BossEnemyTotalLife() const = 0;
    virtual bool IsDispTotalLifeTargetLifeGauge() const = 0;
    virtual bool IsDispTargetChargeGauge() const = 0;
    virtual void set_IsDispTotalLifeTargetLifeGauge(bool isDisp) = 0;
    virtual void set_IsDispTargetChargeGauge(bool isDisp) = 0;
};

}  // namespace Ovani::Battle
