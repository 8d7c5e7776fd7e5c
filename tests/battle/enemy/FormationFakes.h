/*
 * Stands in for the live battle around an EnemyPositionManager. Formation, Group and Wave build
 * the table records from the inside out, and Formations copies the finished wave, fills the
 * manager's host callbacks with recorders and then sets the manager up on that copy. Spawn hands
 * fake enemies to the manager, whose calls on them end up as plain public fields and counters that
 * a test reads or presets. The flags myTurn and waveClear are read at each callback, so a test can
 * change them midway.
 */
#pragma once
// Small formation enemies and waves for the formation tests: an enemy that records the group's
// moves, and a wave builder of groups with formations of N candidates.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/enemy/EnemyPositionManager.h"
#include "battle/enemy/FormationEnemy.h"
#include "net/room/tables/WaveTables.h"

namespace formation_test {

using namespace Ovani;
using namespace Ovani::Battle;

class FakeEnemy final : public IFormationEnemy {
public:
    // `life` fills both the current and the maximum life, so a new enemy starts at full life; a
    // test wanting a wounded one lowers `life` afterwards.
    FakeEnemy(int32_t group, int32_t rootDataIndex, int32_t life = 100, ObjectID kind = ObjectID{501})
        : group_(group), rootDataIndex_(rootDataIndex), life(life), maxlife(life), kind(kind) {
        guid_ = Engine::Guid::NewGuid();
    }
    Engine::Guid guid_;
    int32_t group_, rootDataIndex_;
    // Both indices stay at -1 until their setters are called, which tells an enemy that was given
    // no place from one given index 0.
    int32_t root = -1;
    int32_t entry = -1;
    int32_t life, maxlife;
    ObjectID kind;
    int32_t seed = 0;
    bool randomEntry = false, randomDispOk = false, disappeared = false, vanishing = false, bossGauge = false;
    // Playing out its death on the field.
    bool dying = false;
    // Life waiting for the next FormationAppear; 0 means the enemy comes back with the life it
    // already has.
    int32_t appearLife = 0;
    bool reviveSE = false;
    int appears = 0, removes = 0, markerRemoves = 0;
    std::vector<uint32_t> obstacles;
    std::vector<EnemyTurnAttackWork> works;
    // Set only by SetCarriedTurnAttackWorks, so a test can tell handed-over works from ones it
    // wrote into `works` itself.
    bool carried = false;
    Engine::Vector3 position;

    Engine::Guid guid() const override { return guid_; }
    ObjectID formationObjectID() const override { return kind; }
    int32_t formationLife() const override { return life; }
    int32_t formationMaxLife() const override { return maxlife; }
    Engine::Vector3 formationPosition() const override { return position; }
    int32_t formationRandSeed() const override { return seed; }
    void set_formationRandSeed(int32_t s) override { seed = s; }
    int32_t enemyGroupIndex() const override { return group_; }
    int32_t enemyRootIndex() const override { return root; }
    void set_enemyRootIndex(int32_t r) override { root = r; }
    int32_t enemyRootDataIndex() const override { return rootDataIndex_; }
    void set_enemyEntryIndex(int32_t e) override { entry = e; }
    bool IsRandomEntry() const override { return randomEntry; }
    void set_IsRandomEntry(bool on) override { randomEntry = on; }
    bool IsRandomDispOk() const override { return randomDispOk; }
    void set_IsRandomDispOk(bool on) override { randomDispOk = on; }
    bool IsDisAppeared() const override { return disappeared; }
    bool IsLifeZero() const override { return life == 0; }
    bool IsDying() const override { return dying; }
    bool IsPastRevive() const override { return false; }
    bool IsFelled() const override { return life == 0; }
    bool IsVanishing() const override { return vanishing; }
    bool IsDispBossGauge() const override { return bossGauge; }
    void set_AppearLife(int32_t l) override { appearLife = l; }
    void set_IsUseReviveSE(bool on) override { reviveSE = on; }
    // Uses up the pending appear life. An enemy at life 0 with appearLife 40 comes back with 40
    // and the pending value returns to 0, so a second appearance leaves the life alone.
    void FormationAppear() override {
        ++appears;
        disappeared = false;
        if (appearLife >= 1) life = appearLife;
        appearLife = 0;
    }
    // Every call hides the enemy, but `removes` counts only those that ask for removal afterwards.
    void FormationDisappear(bool afterRemove) override {
        disappeared = true;
        if (afterRemove) ++removes;
    }
    void SetVanishing() override { vanishing = true; }
    void RemoveTargetMarker() override { ++markerRemoves; }
    void EntryObstacle(uint32_t id) override { obstacles.push_back(id); }
    void UpdateTurnAttackWork() override {}
    std::vector<EnemyTurnAttackWork> DuplicationTurnAttackWork() const override { return works; }
    void SetCarriedTurnAttackWorks(const std::vector<EnemyTurnAttackWork>& w) override {
        works = w;
        carried = true;
    }
    void SetFormationAttackInfos(const Table::EnemyPositionInfo&) override {}
    // Puts the enemy straight into its dead and gone state. It bypasses FormationDisappear, so
    // `removes` stays as it was, and `dying` is not touched.
    void Kill() {
        life = 0;
        disappeared = true;
    }
};

// A formation of `candidates` positions (random appearance of `appearCount`, 0: none).
inline Table::EnemyPositionRoot Formation(int candidates, int32_t appearCount = 0, bool common = false) {
    Table::EnemyPositionRoot root;
    Table::EnemyObjectIDInfo info;
    info.EnemyParameterTableID = 1;
    root.ObjectIDInfo = info;
    std::vector<Table::EnemyPositionRoot::EnemyObjectParam> params(static_cast<size_t>(candidates));
    // The x coordinate equals the candidate's index: three candidates stand at (0, 0, 5), (1, 0,
    // 5) and (2, 0, 5), so a position tells which candidate was taken.
    for (int i = 0; i < candidates; ++i) params[static_cast<size_t>(i)].Position = Engine::Vector3(static_cast<float>(i), 0.0f, 5.0f);
    root.EnemyObjectParams = params;
    root.EnemyRandomAppearCount = appearCount;
    root.IsUseCommonEnemyRandomTable = common;
    return root;
}

// The entity name follows from the id, so id 3 gives "group3". The order of `roots` is kept.
inline Table::EnemyPositionTableEntity Group(int32_t id, std::vector<Table::EnemyPositionRoot> roots) {
    Table::EnemyPositionTableEntity e;
    e.id = id;
    e.EntityName = "group" + std::to_string(id);
    e.PositionRoots = std::move(roots);
    return e;
}

inline Table::WaveItem Wave(std::vector<Table::EnemyPositionTableEntity> groups,
                            WaveClearConditions condition = WaveClearConditions::AllDead) {
    Table::WaveItem w;
    w.WaveClearCondition = condition;
    Table::EnemyPositionTable table;
    table._list = std::move(groups);
    w.EnemyPositionTable = table;
    return w;
}

// A manager on the turn player whose spawns and syncs are recorded. It keeps its wave, which its
// spawn records read in place, as a battle keeps its waves' records.
struct Formations {
    // Declared before `manager` so that it is built first and destroyed last, outliving the
    // manager that reads it.
    Table::WaveItem wave;
    EnemyPositionManager manager;
    bool myTurn = true;
    bool waveClear = false;
    int waveIndexUpdates = 0;
    std::vector<int32_t> spawned;
    std::vector<SyncEnemyPositionGroupParameter> syncs;
    explicit Formations(const Table::WaveItem& built) : wave(built) {
        // The callbacks capture this object's address, so a Formations has to stay where it was
        // constructed for as long as its manager is used.
        manager.host.isMyTurn = [this] { return myTurn; };
        manager.host.isWaveClear = [this] { return waveClear; };
        manager.host.entryEnemyFromGroupIndex = [this](int32_t g) { spawned.push_back(g); };
        manager.host.syncEnemyPositionGroup = [this](const SyncEnemyPositionGroupParameter& p) { syncs.push_back(p); };
        manager.host.updateWaveIndex = [this] { ++waveIndexUpdates; };
        // Runs after the callbacks are in place, so anything the setup reports is recorded too. It
        // is given the member rather than `built`, which may be a temporary of the caller.
        manager.SetupEnemyPosition(wave);
    }
    // Dereferences the lookup directly, so `g` must be a group the wave has.
    EnemyPositionGroup& group(int32_t g) { return *manager.GetEnemyPositonGroup(g); }
    // Enemies of group `g`'s current formation, one per position, added in order.
    std::vector<std::unique_ptr<FakeEnemy>> Spawn(int32_t g, int count, int32_t life = 100, ObjectID kind = ObjectID{501}) {
        std::vector<std::unique_ptr<FakeEnemy>> out;
        for (int i = 0; i < count; ++i) {
            // The loop index becomes the root data index, so enemy i belongs to candidate i of the
            // formation.
            auto e = std::make_unique<FakeEnemy>(g, i, life, kind);
            // The manager receives a reference to the heap object, which stays valid when the
            // owning pointer moves into `out`. The caller must hold the returned vector for as
            // long as the manager may reach these enemies.
            manager.AddEnemyGroup(g, *e);
            out.push_back(std::move(e));
        }
        return out;
    }
    // The same, kept alive by the formations; the first one made.
    std::vector<std::unique_ptr<FakeEnemy>> kept;
    // `count` must be at least 1, since the first element is read unconditionally. The raw pointer
    // stays good after the loop because moving a unique_ptr passes on ownership without moving the
    // enemy.
    FakeEnemy* SpawnKept(int32_t g, int count) {
        auto made = Spawn(g, count);
        FakeEnemy* first = made.front().get();
        for (auto& e : made) kept.push_back(std::move(e));
        return first;
    }
};

}  // namespace formation_test
