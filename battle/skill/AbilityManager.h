#pragma once
// AbilityManager: the passive abilities of the battle cards, evaluated for the current ball (the
// first controlled ball) with the ability effects of the card that launched it. It adds up the
// effects of one type whose trigger holds now into the bonuses and rates the balls and the enemies
// multiply in, keeps the timers of the three shot triggers (just shot, service shot, first shot),
// and holds the hit information of the hit being resolved, so that hit-dependent triggers see it.
//
// Every client of a room evaluates abilities locally: the shot-exit event starts the first-shot
// and service-shot timers everywhere, the just-shot timers start on the client whose swing was
// judged, and the damage events install the sender's hit information before the damage applies.
// Everything a trigger reads on a receiving client is therefore shared state: the ball, the
// combo, the turn flags and the hit information.
//
//   abilities.StartAbilityTimer(AbilityTriggerID::FirstShot);
//   const auto hit = abilities.RegisterInEnemyHitDictionary({critical, shooter, 0, power, mine, theirs});
//   const float rate = abilities.AbilityCriticalDamageRate();
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "battle/field/AttributeUtil.h"
#include "battle/field/EnemyHitRecord.h"
#include "battle/ports/BallAbilityPorts.h"
#include "battle/ports/CardAbilityPorts.h"
#include "battle/ports/EnemyAbilityPorts.h"
#include "battle/skill/AbilityIds.h"
#include "net/ports/SkillPorts.h"

namespace Engine {
class World;
class Enumerator;
}  // namespace Engine

namespace Ovani {
class BallBaseController;
}

namespace Ovani::Battle {

class AbilityManager final : public Network::Ports::IAbilityManager,
                             public BattlePorts::IEnemyAbilityRates,
                             public BattlePorts::IBallAbilities {
public:
    using Effect = BattlePorts::AbilityEffectValues;

    explicit AbilityManager(Engine::World& world);
    ~AbilityManager() override;
    AbilityManager(const AbilityManager&) = delete;
    AbilityManager& operator=(const AbilityManager&) = delete;

    // --- the quantities of the current ball (without one: bonuses 0, rates 1)
    int32_t AbilityAttackPower() const override;
    float AbilityAttackPowerRate() const override;
    // On a critical hit only.
    float AbilityCriticalDamageRate() const override;
    // On the hits of special-move bullets, and on the special-shot ball's own hits unless it
    // strikes with the turn card's plain attack.
    float AbilitySpecialMoveDamageRate() const override;
    // On the hits of a player skill's bullets (an entry skill effect of 2 or more).
    float AbilityPlayerSkillDamageRate() const override;
    int32_t AbilitySpecialMoveGageRise() const override;
    float AbilitySpecialMoveGageRiseRate() const override;
    int32_t AbilityBallSpeedSum() const override;
    float AbilityBallSpeed() const { return static_cast<float>(AbilityBallSpeedSum()) * 0.001f; }
    // UpComboCount less DownComboCount, never below 0: the down effects outweighing the up ones
    // take nothing from the combo rather than wrapping to a huge count. Checking a shot trigger's
    // combo timer uses it up, so a shot's combo bonus counts once.
    uint32_t AbilityComboCount() const override;

    // --- the shot triggers
    // Starts the timers of a shot trigger (FirstShot only at the turn's first launch; ServiceShot
    // clears the hit information first), then, when an effect of the current ball has this
    // trigger, adds the combo bonus to the director's combo with no damage.
    void StartAbilityTimer(AbilityTriggerID trigger) override;
    // Whether the timer of `shot` (JustShot, ServiceShot or FirstShot) for a timed effect type
    // runs; for the two combo types the check empties the slot.
    bool IsShotAbilityTimer(AbilityTriggerID shot, AbilityEffectID type) const;
    bool IsJustShotAbilityTimer(AbilityEffectID type) const { return IsShotAbilityTimer(AbilityTriggerID::JustShot, type); }
    bool IsServiceShotAbilityTimer(AbilityEffectID type) const { return IsShotAbilityTimer(AbilityTriggerID::ServiceShot, type); }
    bool IsFirstShotAbilityTimer(AbilityEffectID type) const { return IsShotAbilityTimer(AbilityTriggerID::FirstShot, type); }

    // --- hits
    Hit RegisterInEnemyHitDictionary(const Hit& hit) override;
    void set_EnemyHitInfomation(const std::optional<EnemyHitInfomation>& info) override { hit_ = info; }
    const std::optional<EnemyHitInfomation>& CurrentHitInfomation() const { return hit_; }
    std::optional<Hit> CurrentHit() const override;

    // --- turns: GameStart effects hold in the battle's first turn; the first-shot timers start
    // at the first launch of each turn. While the battle is being left both read true again.
    void NotifyNextTurn() override;
    bool IsFirstTurn() const;
    bool IsFirstShot() const;
    void set_IsFirstTurn(bool value) { isFirstTurn_ = value; }
    void set_IsFirstShot(bool value) { isFirstShot_ = value; }

    // The 18 types the timers and sums cover, 1-8, 12-19, 32 and 33.
    static constexpr int kTimedTypeCount = 18;
    static int TimedTypeIndex(AbilityEffectID type);

private:
    struct Timer {
        std::shared_ptr<Engine::Enumerator> routine;
        std::shared_ptr<bool> active;
    };
    static constexpr int kShotTriggerCount = 3;
    static int ShotIndex(AbilityTriggerID shot);

    const BallBaseController* CurrentBall() const;
    // The current ball's card's effects; null without a current ball.
    const std::vector<Effect>* CurrentEffects() const;
    // The current ball's card's effects of one type, each handed to `visit` in place, in list
    // order (none without a current ball).
    template <class Visit>
    void GetAbilityEffectList(AbilityEffectID type, Visit&& visit) const {
        const std::vector<Effect>* effects = CurrentEffects();
        if (!effects) return;
        for (const Effect& e : *effects) {
            if (e.effectType == static_cast<uint32_t>(type)) visit(e);
        }
    }
    // The sum of Param1 over the current ball's effects of `type` whose trigger holds, wide.
    int64_t Sum(AbilityEffectID type) const;
    float Rate(AbilityEffectID up, AbilityEffectID down) const;
    bool IsAbilityConditions(const Effect& effect) const;
    bool IsAbilityTrigger(AbilityTriggerID trigger) const;
    bool IsAdvantageous(AttributeID target, AttributeID hit) const;
    // The current ball's attribute against the enemy of the current hit.
    AttributeUtil::DamageType AttributeDamageType() const;
    uint32_t ComboCount() const;
    bool IsFewerEnemy(uint32_t count) const;
    void SetShotAbilityTimers(AbilityTriggerID shot);
    void StopSlot(Timer& slot) const;
    void RefreshExit() const;

    Engine::World& world_;
    mutable std::array<std::array<Timer, kTimedTypeCount>, kShotTriggerCount> timers_;
    std::optional<EnemyHitInfomation> hit_;
    mutable bool isFirstTurn_ = true;
    mutable bool isFirstShot_ = true;
};

}  // namespace Ovani::Battle
