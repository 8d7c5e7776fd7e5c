#pragma once
// The current ball's abilities as the enemies read them, neutral but for the special-move
// gauge's rise and rate: provided over a battle's own for a test of the charge a death brings.
#include <cstdint>
#include <optional>

#include "battle/ports/EnemyAbilityPorts.h"

namespace battle_test {

struct GaugeRiseAbilities final : Ovani::BattlePorts::IEnemyAbilityRates {
    int32_t rise = 0;
    float rate = 1.0f;
    uint32_t AbilityComboCount() const override { return 0; }
    float AbilityCriticalDamageRate() const override { return 1.0f; }
    float AbilitySpecialMoveDamageRate() const override { return 1.0f; }
    float AbilityPlayerSkillDamageRate() const override { return 1.0f; }
    int32_t AbilitySpecialMoveGageRise() const override { return rise; }
    float AbilitySpecialMoveGageRiseRate() const override { return rate; }
    Hit RegisterInEnemyHitDictionary(const Hit& hit) override { return hit; }
    std::optional<Hit> CurrentHit() const override { return std::nullopt; }
};

}  // namespace battle_test
