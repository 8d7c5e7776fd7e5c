#include "battle/standin/ScreenGaugesRecorder.h"

#include <algorithm>

namespace Ovani::Battle {

BattlePorts::ITurnAttackNumberGroup* TurnAttackNumbersRecorder::EntryTurnAttackGroup(const Engine::Vector3& worldPosition) {
    auto group = std::make_unique<TurnAttackNumberGroupRecord>();
    group->position = worldPosition;
    numberGroups.push_back(std::move(group));
    return numberGroups.back().get();
}

void TurnAttackNumbersRecorder::RemoveTurnAttack(BattlePorts::ITurnAttackNumberGroup* group) {
    std::erase_if(numberGroups, [group](const auto& g) { return g.get() == group; });
}

Ports::ILifeGaugeItem* LifeGaugesRecorder::AddLifeGauge(const Engine::Vector3& worldPosition, int32_t life, int32_t maxLife,
                                                         EnemyHpGaugeSize) {
    // No gauge for a character without a life to show.
    if (maxLife <= 0) return nullptr;
    auto gauge = std::make_unique<LifeGaugeRecord>();
    gauge->position = worldPosition;
    gauge->life = life;
    gauge->maxLife = maxLife;
    lifeGauges.push_back(std::move(gauge));
    return lifeGauges.back().get();
}

void LifeGaugesRecorder::RemoveLifeGauge(Ports::ILifeGaugeItem* item) {
    std::erase_if(lifeGauges, [item](const auto& g) { return g.get() == item; });
}

}  // namespace Ovani::Battle
