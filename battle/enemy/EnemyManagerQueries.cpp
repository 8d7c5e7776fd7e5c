// The enemy manager's queries over its registered enemies.
#include <algorithm>
#include <limits>

#include "battle/enemy/EnemiesNow.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/EnemyBigBumpoSkill.h"
#include "engine/scene/RememberedCast.h"

namespace Ovani::Battle {

namespace {

// Answers questions about the registered enemies. The list queries filter Lists() through a
// predicate into a new vector, keeping its order unless they sort by distance, while single
// lookups stop at the first match and give null when there is none. Boss life is summed through
// the guids in bossList, and the closing method passes a skill attack on to the enemies it names.
bool IsKilled(const EnemyBaseController& e) { return e.IsDisAppeared() && e.IsLifeZero(); }
// An enemy without RandomEntry passes at once; one with it also needs RandomDispOk.
bool IsShownByChance(const EnemyBaseController& e) {
    return !e.IsEnemyFlags(EnemyFlags::RandomEntry) || e.IsEnemyFlags(EnemyFlags::RandomDispOk);
}

template <class Keep>
std::vector<EnemyBaseController*> Where(const std::vector<EnemyBaseController*>& enemies, Keep keep) {
    std::vector<EnemyBaseController*> out;
    for (EnemyBaseController* e : enemies) {
        if (keep(*e)) out.push_back(e);
    }
    return out;
}

// Nearest first by squared distance, equal distances in the list's order.
void SortByDistance(std::vector<EnemyBaseController*>& enemies, const Engine::Vector3& from) {
    std::stable_sort(enemies.begin(), enemies.end(), [&](const EnemyBaseController* a, const EnemyBaseController* b) {
        return (a->position() - from).sqrMagnitude() < (b->position() - from).sqrMagnitude();
    });
}

}  // namespace

bool EnemyManager::IsEnemyAnnihilated() const { return GetLastWaveEnemyStateDead() != nullptr; }

EnemyBaseController* EnemyManager::GetLastWaveEnemyStateDead() const {
    for (const auto& ref : objects()) {
        // The cast gives null for an entry that is not an enemy, and the check below skips it.
        auto* e = Engine::ComponentCast<EnemyBaseController>(ref.get());
        if (e && e->IsEnemyFlags(EnemyFlags::DeadAsTheLastEnemy)) return e;
    }
    return nullptr;
}

// A root of -1 accepts any root: group 2 with root -1 takes roots 0 and 1 of that group, with root
// 1 just the latter.
bool IsDeadShownOf(const EnemyBaseController& e, int32_t g, int32_t root) {
    return e.groupIndex == g && e.IsDisAppeared() && IsShownByChance(e) && (root == -1 || e.rootIndex == root);
}

std::vector<EnemyBaseController*> EnemyManager::GetDeadEnemies(int32_t g, int32_t root) const {
    return Where(Lists(), [&](const EnemyBaseController& e) { return IsDeadShownOf(e, g, root); });
}

// Stricter than GetDeadEnemies on life, which must be zero here, but looser on chance: a
// RandomEntry candidate without RandomDispOk is still returned.
std::vector<EnemyBaseController*> EnemyManager::GetKilledEnemies(int32_t g, int32_t root) const {
    return Where(Lists(), [&](const EnemyBaseController& e) {
        return e.groupIndex == g && IsKilled(e) && (root == -1 || e.rootIndex == root);
    });
}

// Here -1 is no wildcard, as the root is compared exactly; enemies that have disappeared are
// returned too.
std::vector<EnemyBaseController*> EnemyManager::GetResumeEnemiesByIndex(int32_t g, int32_t root) const {
    return Where(Lists(), [&](const EnemyBaseController& e) { return e.groupIndex == g && e.rootIndex == root; });
}

std::vector<EnemyBaseController*> EnemyManager::FindEnemyFlagOn(EnemyFlags flags) const {
    return Where(Lists(), [&](const EnemyBaseController& e) { return e.IsEnemyFlags(flags); });
}

std::vector<EnemyBaseController*> EnemyManager::GetCloserSortedAliveEnemies(const Engine::Vector3& from, bool isFilterHittable,
                                                                            bool isFilterShowingLifeGauge) const {
    auto out = Where(Lists(), [&](const EnemyBaseController& e) {
        // Each filter bites only when its argument is true; with both false, every enemy that has
        // not disappeared is kept.
        return !e.IsDisAppeared() && (!isFilterHittable || e.isHit) && (!isFilterShowingLifeGauge || !e.IsHideLifeGauge());
    });
    SortByDistance(out, from);
    return out;
}

std::vector<EnemyBaseController*> EnemyManager::GetAttributeEnemies(AttributeID attribute) const {
    return Where(Lists(), [&](const EnemyBaseController& e) { return e.attributeID == attribute; });
}

std::vector<EnemyBaseController*> EnemyManager::NearSort(const Engine::Vector3& from) const {
    // Sorts a copy of the whole list, disappeared enemies included.
    auto out = Lists();
    SortByDistance(out, from);
    return out;
}

EnemyBaseController* EnemyManager::GetEnemyFromInstanceID(int32_t instanceId) const {
    for (EnemyBaseController* e : EnemiesNow(*this)) {
        if (e->GetInstanceID() == instanceId) return e;
    }
    return nullptr;
}

int32_t EnemyManager::GetBossLife() const {
    // Summed in 64 bits and clamped on return: two bosses of 1,500,000,000 make 3,000,000,000,
    // returned as 2,147,483,647 instead of wrapping.
    int64_t sum = 0;
    for (const Engine::Guid& guid : bossList) {
        const auto* boss = dynamic_cast<const EnemyBaseController*>(FindRegistered(guid));
        // A guid that yields no enemy adds nothing, nor does a vanishing boss.
        if (boss && !boss->IsVanishing()) sum += boss->life;
    }
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void EnemyManager::BigBumpoAttack(const EnemyBigBumpoAttackParam& param) {
    for (EnemyBaseController* e : EnemiesNow(*this)) {
        // Set-up fills enemyRootDataIndex from the record's slot index, so the second test
        // compares slots. The loop goes on after a match, so several enemies can receive the
        // attack.
        if (e->groupIndex != param.targetGroupIndex || e->enemyRootDataIndex != param.targetRootDataIndex ||
            e->enemyEntryIndex != param.targetEntryIndex) {
            continue;
        }
        if (auto* bumpo = dynamic_cast<IEnemyBigBumpoSkill*>(e)) bumpo->SkillAttack(param);
    }
}

}  // namespace Ovani::Battle
