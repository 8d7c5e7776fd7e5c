// The enemy manager's side of the turn attacks: the reset after the turn's firing, the standby
// marks, the turn skills still running, the deck-HP attack of a group and the buffs' turns.
#include <fmt/format.h>

#include "battle/enemy/EnemiesNow.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/EnemyPositionSource.h"
#include "engine/core/Debug.h"
#include "engine/scene/RememberedCast.h"

namespace Ovani::Battle {

namespace {
const std::vector<int32_t>& Items(const std::optional<std::vector<int32_t>>& list) {
    static const std::vector<int32_t> kNone;
    return list ? *list : kNone;
}
}  // namespace

void EnemyManager::AddTurnAttackEnemy(EnemyBaseController& enemy) { enemy.isOutOfTurnAttackList = false; }

void EnemyManager::RemoveTurnAttackEnemy(EnemyBaseController& enemy) { enemy.isOutOfTurnAttackList = true; }

void EnemyManager::UpdateTurnAttack() {
    for (EnemyBaseController* e : EnemiesNow(*this)) {
        // The attacks are over on every client alike at this step of the turn.
        e->FinishTurnAttack();
        e->UpdateTurnAttackWork();
        e->UpdateTurnSkillStandbyEffect();
    }
}

void EnemyManager::UpdateTurnSkillStandbyEffect() {
    for (EnemyBaseController* e : EnemiesNow(*this)) e->UpdateTurnSkillStandbyEffect();
}

bool EnemyManager::IsProcessingTurnSkill() const {
    // Asked every frame of the enemies' turn: a walk over the registry, nothing made.
    for (const auto& ref : objects()) {
        const auto* e = Engine::ComponentCast<EnemyBaseController>(ref.get());
        if (e && e->IsProcessingTurnSkill()) return true;
    }
    return false;
}

bool EnemyManager::CheckProcessingActiveSkill() const {
    for (const auto& ref : objects()) {
        const auto* e = Engine::ComponentCast<EnemyBaseController>(ref.get());
        if (e && e->IsEnemyFlags(EnemyFlags::ProcessingActiveSkill)) return true;
    }
    return false;
}

int32_t EnemyManager::InitAttackList() {
    attackEnemyLists_.clear();
    isAttackRunning_ = false;
    for (const auto& ref : objects()) {
        const ObjectBaseController* o = ref.get();
        if (o && o->IsObjectBaseFlags(Flag(ObjectBaseFlags::Attack))) attackEnemyLists_.push_back(o->guid());
    }
    return static_cast<int32_t>(attackEnemyLists_.size());
}

int32_t EnemyManager::UpdateAttack() {
    if (attackEnemyLists_.empty()) return 0;
    EnemyBaseController* first = nullptr;
    for (const auto& ref : objects()) {
        ObjectBaseController* o = ref.get();
        if (o && o->guid() == attackEnemyLists_.front()) first = Engine::ComponentCast<EnemyBaseController>(o);
    }
    // One that has left the registry has nothing left to do.
    if (!first) {
        attackEnemyLists_.erase(attackEnemyLists_.begin());
        isAttackRunning_ = false;
    } else if (!isAttackRunning_) {
        first->Attack();
        isAttackRunning_ = true;
    } else if (first->IsState(ObjectState::Wait)) {
        attackEnemyLists_.erase(attackEnemyLists_.begin());
        isAttackRunning_ = false;
    }
    return static_cast<int32_t>(attackEnemyLists_.size());
}

bool EnemyManager::IsCompletedAllEnemyTurnAttackAwaiters() const {
    for (const auto& task : turnAttackAwaiters_) {
        if (!task.IsCompleted()) return false;
    }
    return true;
}

void EnemyManager::CheckBuffAttack() {
    for (EnemyBaseController* e : EnemiesNow(*this)) e->CheckBuffAttack();
}

void EnemyManager::AttackDeckHpGroup(const EnemyAttackDeckHpParam& param) {
    const auto& roots = Items(param.targetRootIndices);
    const int32_t root = roots.empty() ? 0 : roots.front();
    const IEnemyPositionSource* source = positions();
    for (int32_t group : Items(param.targetGroupIndices)) {
        if (!source || !source->HasGroup(group)) {
            Engine::Debug::LogWarning(fmt::format("AttackDeckHpGroup : targetGroupIndices[{0}] not found !!", group));
            continue;
        }
        // The group's present members only, as the attack's check (HasAliveEnemy) counts them: a
        // dead enemy keeps its group index and may wait off the field into later waves.
        for (EnemyBaseController* e : EnemiesNow(*this)) {
            if (e->groupIndex != group || e->rootIndex != root || e->IsDown() || e->IsVanishing()) continue;
            e->EmitAttackDeckHp(param.skillTableID);
        }
    }
}

}  // namespace Ovani::Battle
