#pragma once
// BallCountDamage (3): funnel missiles that take turns away from the wave instead of deck HP.
// The enemy turn sends one message for all its casters of a step, their Guids joined by ",".
// Each caster's funnels rise around it, fly to the turn player's character and burst there; the
// wave's remaining turns go down by the skill's damage, never below 0. Every client runs it from
// the same message and lowers its own count; nothing is sent. Each caster's routine is one of the
// enemy turn's awaiters, and the caster's turn-attack token ends it when the caster goes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "battle/actuator/ActuateSkillBase.h"
#include "engine/core/Cancellation.h"
#include "engine/core/Guid.h"
#include "engine/loop/Task.h"
#include "engine/math/Vector.h"

namespace Ovani::Network::Ports {
class IEffectItem;
}

namespace Ovani::Battle {

class ActuateEnemySkillBallCountDamage final : public ::Ovani::ActuateSkillBase {
public:
    static constexpr float MultipleFunnelStartDelayTime = 0.1f;
    static constexpr float FunnelTargetHeightOffset = 1.5f;
    static constexpr float FunnelFlightTime = 0.7f;
    static constexpr float HitWaitTime = 1.0f;
    static constexpr int32_t SmallFunnelEffect = 77, BigFunnelEffect = 78, HitEffect = 79;
    static constexpr int32_t HitSound = 60001;

    // One caster's shot as the row sets it. The row holds whole units only (value / 1000,
    // truncated, then a float), so 2500 gives 2, 500 gives 0 (a launch step of 0 s) and only a
    // value left at 0 gives a fractional default; the rows rely on it, so it stays.
    struct Shot {
        int32_t damage = 0;
        float startDelay = 0.0f, radius = 0.0f, cycleSpeed = 0.0f, stiffness = 0.0f;
    };
    // The damage, launch step, radius rate, cycle speed and stiffness of a row (damage 0 when
    // Param1 is below 1000; the speed clamped to 0.1..3, the stiffness to 0.1..the speed).
    struct RowValues {
        int32_t damage = 0;
        float launchStep = 0.0f, radiusRate = 0.0f, cycleSpeed = 0.0f, stiffness = 0.0f;
    };
    static RowValues ValuesOf(int32_t param1, int32_t param2, int32_t param3, int32_t param4, int32_t param5);
    // The small funnels' angles about the caster's forward axis, 0, -30, +30, -60, +60 ..., one
    // a damage, written into `into` (as many as fit); returns how many. Up to this damage the
    // shot is of small funnels, above it of one big funnel.
    static constexpr size_t kMostSmallFunnels = 5;
    static size_t SmallFunnelAngles(int32_t damage, std::span<float> into);

    void Exec(Engine::World& world, const ActuateSkillParam& content) override;

    // A launched funnel and where it is.
    struct Funnel {
        Network::Ports::IEffectItem* item = nullptr;
        Engine::Vector3 position;
    };

private:
    static Engine::Task<void> ShootFunnelMissile(Engine::World* world, Engine::Guid enemy, Shot shot,
                                                 Engine::CancellationToken token);
    static Engine::Task<Funnel> Step1(Engine::World* world, Engine::Guid enemy, int32_t effectId, float scale, float delay,
                                      float cycleSpeed, float stiffness, Engine::Vector3 direction,
                                      Engine::CancellationToken token);
    static Engine::Task<void> Step2(Funnel funnel, Engine::Vector3 centre, Engine::Vector3 end,
                                    Engine::CancellationToken token);
};

}  // namespace Ovani::Battle
