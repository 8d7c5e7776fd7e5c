// What the enemy manager does for its enemies' deaths: the time scale after the wave's last
// enemy, the others leaving once the wave is won, the groups a death finishes, and the final
// boss's event death ended by the battle, and the special-shot charge a death brings.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "battle/enemy/EnemiesNow.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/ports/EnemyAbilityPorts.h"
#include "battle/ports/EnemyTurnSkillInfoPorts.h"
#include "data/master/EnemyRecords.h"
#include "data/master/MasterDataManager.h"
#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "net/ports/StagePorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

void EnemyManager::DisappearAllBut(const EnemyBaseController* keep) {
    for (EnemyBaseController* enemy : EnemiesNow(*this)) {
        if (enemy == keep || enemy->IsDown()) continue;
        enemy->Disappear(false);
    }
}

void EnemyManager::DisappearAll() {
    if (auto* dialog = world_.Find<Ports::IEnemyTurnSkillInfoDialog>()) dialog->ResetEnemyTurnSkill();
    AppNetworkManager& room = AppNetworkManager::Of(world_);
    if (!room.IsMyTurn()) return;
    // A child enemy is registered as its parent is, so one pass over the registry reaches it;
    // visiting it through its parent as well would ask for its removal twice. Each departure goes
    // through the room, so that every client's enemy leaves from the same step at the same place
    // in the room's order (one left standing until its removal arrived would go on with its
    // attacks and deaths there alone); the turn player's removal then takes it off everywhere.
    for (EnemyBaseController* enemy : EnemiesNow(*this)) {
        // One whose removal is already asked for is on its way out.
        if (enemy->isRemove) continue;
        if (enemy->guid() == Engine::Guid()) {
            enemy->Disappear(true);
        } else {
            room.CharacterDisappear(*enemy, true);
        }
    }
    if (auto* placements = world_.FindOptional<Network::Ports::IPlacementObjectManager>()) placements->DisAppearAll();
}

int32_t EnemyManager::CardChargeValueOf(const EnemyBaseController& enemy) const {
    const auto* master = Master::MasterDataManager::Instance();
    const auto row = master ? master->GetEnemy(static_cast<uint32_t>(enemy.objectID)) : nullptr;
    const int64_t value = row ? int64_t{row->CardChargeValue} : 0;
    const auto* abilities = world_.Find<BattlePorts::IEnemyAbilityRates>();
    const int64_t rise = abilities ? abilities->AbilitySpecialMoveGageRise() : 0;
    const float rate = abilities ? abilities->AbilitySpecialMoveGageRiseRate() : 1.0f;
    // The gauge only fills: an ability lowering the rise below the kind's value gives nothing.
    return std::max(0, TruncateToInt(rate * static_cast<float>(value + rise)));
}

void EnemyManager::AddCardChargeValue(const EnemyBaseController& enemy) {
    // The client whose turn the killing blow came in reckons the charge and the room's event
    // brings it to every client (its own included) at the same point of the room's order; the
    // others' deaths add nothing, even one that ends after the turn has passed to its client.
    // Only the turn player sends: a death its own client ends after its turn adds nothing.
    AppNetworkManager& room = AppNetworkManager::Of(world_);
    if (!enemy.killedOnMyTurn || !room.IsMyTurn()) return;
    const int32_t value = CardChargeValueOf(enemy);
    // Nothing to add is not sent.
    if (value > 0) room.AddCardChargeValue(static_cast<int32_t>(enemy.attributeID), value);
}

bool EnemyManager::NoteGroupDeath(int32_t groupIndex, const EnemyBaseController& dying) {
    if (IsDeadGroup(groupIndex)) return true;
    for (const EnemyBaseController* enemy : EnemiesNow(*this)) {
        if (enemy == &dying || enemy->groupIndex != groupIndex) continue;
        if (!enemy->IsDown()) return false;
    }
    deadGroups.push_back(groupIndex);
    return true;
}

bool EnemyManager::IsDeadGroup(int32_t groupIndex) const {
    return std::find(deadGroups.begin(), deadGroups.end(), groupIndex) != deadGroups.end();
}

void EnemyManager::SetLastWaveEnemyStateDead() {
    ++lastWaveEnemyStateDeads;
    std::vector<EnemyBaseController*> dying;
    for (EnemyBaseController* enemy : EnemiesNow(*this)) {
        if (enemy->IsState(ObjectState::EventDead)) dying.push_back(enemy);
    }
    for (EnemyBaseController* enemy : dying) enemy->EventDeadToDead();
}

}  // namespace Ovani::Battle
