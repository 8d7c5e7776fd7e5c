/*
 * Hands out countdown groups and life gauges from pools of spare records, the public lists holding
 * those in use in the order made.
 */
#include "battle/standin/ScreenGaugesRecorder.h"

#include <algorithm>

namespace Ovani::Battle {

BattlePorts::ITurnAttackNumberGroup* TurnAttackNumbersRecorder::EntryTurnAttackGroup(const Engine::Vector3& worldPosition) {
    TurnAttackNumberGroupRecord& group = spare_.Add(numberGroups);
    group.position = worldPosition;
    return &group;
}

void TurnAttackNumbersRecorder::RemoveTurnAttack(BattlePorts::ITurnAttackNumberGroup* group) {
    // Matched by address, so a null or already returned group changes nothing.
    spare_.Take(numberGroups, group);
}

Ports::ILifeGaugeItem* LifeGaugesRecorder::AddLifeGauge(const Engine::Vector3& worldPosition, int32_t life, int32_t maxLife,
                                                         EnemyHpGaugeSize) {
    // No gauge for a character without a life to show.
    if (maxLife <= 0) return nullptr;
    // A reused record comes back Reset, so it starts visible and without markers.
    LifeGaugeRecord& gauge = spare_.Add(lifeGauges);
    gauge.position = worldPosition;
    gauge.life = life;
    gauge.maxLife = maxLife;
    return &gauge;
}

void LifeGaugesRecorder::RemoveLifeGauge(Ports::ILifeGaugeItem* item) {
    // The record stays allocated, and the next AddLifeGauge hands out this same address.
    spare_.Take(lifeGauges, item);
}

}  // namespace Ovani::Battle
