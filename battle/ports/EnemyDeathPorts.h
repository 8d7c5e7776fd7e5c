#pragma once
// What an enemy's death asks of the battle around it: where the final boss fell and how slow
// its death runs, the clear timer stopped by the boss's death, and the time scale the boss-dead
// event is forced to while the boss vanishes. Provided by the battle director.
#include "engine/math/Vector.h"

namespace Ovani::BattlePorts {

class IEnemyDeathStage {
public:
    virtual ~IEnemyDeathStage() = default;
    // The floor point of the final wave's last enemy, where the boss-dead event plays.
    virtual void SetBossDeadEventPosition(const Engine::Vector3& position) = 0;
    // The time scale the game runs at while the final boss's death begins.
    virtual float BossDeadSlowRate() const = 0;
    // The wave's clear timer stops counting: its boss is down.
    virtual void StopClearTimer() = 0;
    // The boss-dead event's own time scale (0: not forced).
    virtual void ForceBossDeadTimeScale(float timeScale) = 0;
};

}  // namespace Ovani::BattlePorts
