// What the enemy manager does for its enemies' deaths: the time scale after the wave's last
// enemy, the others leaving once the wave is won, the groups a death finishes, and the final
// boss's event death ended by the battle.
#include <algorithm>
#include <vector>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "engine/loop/FrameClock.h"

namespace Ovani::Battle {

void EnemyManager::DisappearAllBut(const EnemyBaseController* keep) {
    for (EnemyBaseController* enemy : Lists()) {
        if (enemy == keep || enemy->IsDown()) continue;
        enemy->Disappear(false);
    }
}

bool EnemyManager::NoteGroupDeath(int32_t groupIndex, const EnemyBaseController& dying) {
    if (IsDeadGroup(groupIndex)) return true;
    for (const EnemyBaseController* enemy : Lists()) {
        if (enemy == &dying || enemy->groupIndex != groupIndex) continue;
        if (!enemy->IsDown()) return false;
    }
    deadGroups.push_back(groupIndex);
    return true;
}

bool EnemyManager::IsDeadGroup(int32_t groupIndex) const {
    return std::find(deadGroups.begin(), deadGroups.end(), groupIndex) != deadGroups.end();
}

void EnemyManager::DeadAll() {
    ++deadAlls;
    std::vector<EnemyBaseController*> dying;
    for (EnemyBaseController* enemy : Lists()) {
        if (enemy->IsState(ObjectState::EventDead)) dying.push_back(enemy);
    }
    for (EnemyBaseController* enemy : dying) enemy->EventDeadToDead();
}

}  // namespace Ovani::Battle
