// The enemy manager's side of the wave's formations: the formation enemies join their groups as
// they are set up and leave them with the registry, the turn player spawns a group's next
// formation, a death asks the formations whether the wave is clear, and the room's group
// operations are carried out on the groups.
#include <fmt/format.h>

#include "battle/enemy/EnemiesNow.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyFormationMember.h"
#include "battle/enemy/EnemyGroupOperations.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/EnemyPositionManager.h"
#include "battle/field/ObjectManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/json/JsonUtility.h"
#include "engine/json/JsonWriteInto.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

namespace {

EnemyPositionManager* Formations(const EnemyManager& manager) { return dynamic_cast<EnemyPositionManager*>(manager.positions()); }

// The group operations over the world's formations, the revive effect's owner among the live
// enemies in registration order.
EnemyGroupOperations OperationsOf(const EnemyManager& manager, EnemyPositionManager& formations) {
    EnemyGroupOperations ops(formations);
    ops.emitReviveEffect = [](IFormationEnemy& owner, const Engine::Vector3& target) {
        if (auto* member = dynamic_cast<EnemyFormationMember*>(&owner)) {
            if (EnemyBaseController* e = member->enemy()) e->EmitReviveEffect(target, EnemyBaseController::LocatorType::TurnSkill);
        }
    };
    ops.bossGaugeOwner = [&manager, &formations]() -> IFormationEnemy* {
        for (EnemyBaseController* e : EnemiesNow(manager)) {
            IFormationEnemy* m = formations.MemberOf(*e);
            if (m && m->IsDispBossGauge()) return m;
        }
        return nullptr;
    };
    return ops;
}

}  // namespace

void EnemyManager::JoinFormation(EnemyBaseController& enemy) {
    IEnemyPositionSource* source = positions();
    if (!source || !source->HasGroup(enemy.groupIndex)) return;
    if (source->AddEnemyGroup(enemy.groupIndex, enemy)) return;
    // A candidate its group does not show waits off the field (moved away by its group).
    enemy.Disappear(false);
}

void EnemyManager::RemoveList(ObjectBaseController& object) {
    if (auto* enemy = dynamic_cast<EnemyBaseController*>(&object)) {
        if (IEnemyPositionSource* source = positions()) source->RemoveEnemyGroup(enemy->groupIndex, *enemy);
    }
    ObjectTypeManager::RemoveList(object);
}

bool EnemyManager::IsWaveClearedBy(const EnemyBaseController& dead) {
    EnemyPositionManager* formations = Formations(*this);
    // An enemy that stands in no formation (placed by hand) clears the wave as the last one down.
    if (!formations || !formations->MemberOf(dead)) return IsFormationCleared();
    return formations->CheckWaveClearOnDeath(dead.groupIndex);
}

void EnemyManager::EntryEnemyFromGroupIndex(int32_t groupIndex, bool resetPositionIndex) {
    EnemyPositionManager* formations = Formations(*this);
    if (!formations || !ObjectManager::Instance() || !AppNetworkManager::Of(world_).IsMyTurn() || !IsAppearEnemy()) return;
    // The slots come on kept blocks, and the records they point at stay until the next wave's set-up.
    EnemyPositionInfoList slots;
    formations->GetEnemyPositionInfoFromGroupIndex(groupIndex, resetPositionIndex, slots);
    for (const EnemyPositionInfo* slot : slots) {
        EntryFromEnemyPositionInfo(*slot, false);
    }
}

void EnemyManager::ReviveAllGroup(bool isOnlyLoopGroups) {
    ++reviveAllGroups;
    if (EnemyPositionManager* f = Formations(*this)) OperationsOf(*this, *f).ReviveAllGroup(isOnlyLoopGroups);
}

void EnemyManager::ReviveGroup(int32_t enemyGroupIndex) {
    if (EnemyPositionManager* f = Formations(*this)) OperationsOf(*this, *f).ReviveGroup(enemyGroupIndex);
}

void EnemyManager::ReviveEliminationGroup(const EnemyEliminationParam& param) {
    if (EnemyPositionManager* f = Formations(*this)) OperationsOf(*this, *f).ReviveEliminationGroup(param);
}

void EnemyManager::RefusedEliminationMultiGroup(const EnemyEliminationMultiParam& param) { CountEliminationMulti(param); }

int32_t EnemyManager::EliminationMultisOf(const std::vector<int32_t>& groups) const {
    int32_t n = 0;
    for (int32_t g : groups) {
        if (auto it = eliminationMultisByGroup.find(g); it != eliminationMultisByGroup.end()) n += it->second;
    }
    return n;
}

void EnemyManager::CountEliminationMulti(const EnemyEliminationMultiParam& param) {
    IEnemyPositionSource* source = positions();
    if (!source || !param.targetGroupIndices) return;
    // Only the wave's own groups are counted: a peer's list of made-up indices keeps no entry.
    for (int32_t g : *param.targetGroupIndices) {
        if (source->HasGroup(g)) ++eliminationMultisByGroup[g];
    }
}

void EnemyManager::ReviveEliminationMultiGroup(const EnemyEliminationMultiParam& param, bool isRandom) {
    CountEliminationMulti(param);
    if (EnemyPositionManager* f = Formations(*this)) OperationsOf(*this, *f).ReviveEliminationMultiGroup(param, isRandom);
}

void EnemyManager::RootTopLoopAllGroup() {
    ++rootTopLoops;
    if (EnemyPositionManager* f = Formations(*this)) OperationsOf(*this, *f).RootTopLoopAllGroup();
}

void EnemyManager::RootTopShuffleAllGroup() {
    if (EnemyPositionManager* f = Formations(*this)) OperationsOf(*this, *f).RootTopShuffleAllGroup();
}

void EnemyManager::RootBackGroup(int32_t enemyGroupIndex) {
    if (EnemyPositionManager* f = Formations(*this)) OperationsOf(*this, *f).RootBackGroup(enemyGroupIndex);
}

void EnemyManager::RootTopLoopGroup(int32_t enemyGroupIndex) {
    if (EnemyPositionManager* f = Formations(*this)) OperationsOf(*this, *f).RootTopLoopGroup(enemyGroupIndex);
}

void EnemyManager::RootTopShuffleGroup(const std::vector<int32_t>& targetGroupIndices, bool isForceReturnTop) {
    if (EnemyPositionManager* f = Formations(*this)) OperationsOf(*this, *f).RootTopShuffleGroup(targetGroupIndices, isForceReturnTop);
}

void EnemyManager::ReviveGeneralEliminationMultiGroup(const EnemyEliminationMultiParam& param, bool isRandom,
                                                      EnemyBaseController* caster) {
    EnemyPositionManager* f = Formations(*this);
    if (!f) return;
    IFormationEnemy* owner = caster ? f->MemberOf(*caster) : nullptr;
    OperationsOf(*this, *f).ReviveGeneralEliminationMultiGroup(param, isRandom, owner);
}

void EnemyManager::EntryObstacleGroup(int32_t enemyGroupIndex, uint32_t obstacleTableID) {
    if (EnemyPositionManager* f = Formations(*this)) {
        OperationsOf(*this, *f).EntryObstacleGroup(enemyGroupIndex, obstacleTableID, AppNetworkManager::Of(world_).IsMyTurn());
    }
}

}  // namespace Ovani::Battle
