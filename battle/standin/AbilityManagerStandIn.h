#pragma once
// The ability manager until the abilities are built: no ability applies, so every rate is 1 and
// every bonus 0. The hit information the room's damage events carry and the hits registered on
// the enemies are kept, the current one last, as are the ability timers started.
#include <optional>
#include <vector>

#include "battle/ports/EnemyAbilityPorts.h"
#include "net/ports/SkillPorts.h"

namespace Ovani::Battle {

class AbilityManagerStandIn final : public Network::Ports::IAbilityManager, public BattlePorts::IEnemyAbilityRates {
public:
    std::optional<EnemyHitInfomation> currentHitInfomation;
    // The latest hits, oldest first.
    static constexpr size_t kKeptHits = 64;
    std::vector<EnemyHitInfomation> hitInfomations;
    std::vector<AbilityTriggerID> startedTimers;
    int nextTurns = 0;

    void set_EnemyHitInfomation(const std::optional<EnemyHitInfomation>& info) override { currentHitInfomation = info; }
    void StartAbilityTimer(AbilityTriggerID trigger) override { startedTimers.push_back(trigger); }
    void NotifyNextTurn() override { ++nextTurns; }

    uint32_t AbilityComboCount() const override { return 0; }
    float AbilityCriticalDamageRate() const override { return 1.0f; }
    float AbilitySpecialMoveDamageRate() const override { return 1.0f; }
    float AbilityPlayerSkillDamageRate() const override { return 1.0f; }
    int32_t AbilitySpecialMoveGageRise() const override { return 0; }
    float AbilitySpecialMoveGageRiseRate() const override { return 1.0f; }
    void RegisterInEnemyHitDictionary(const Hit& hit) override;
};

}  // namespace Ovani::Battle
