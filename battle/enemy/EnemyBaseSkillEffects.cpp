// What the enemy skills have an enemy do: gain life, send the revive or obstacle effect to a
// target, play the birth sound.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/field/TimeUtility.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "net/ports/StagePorts.h"

namespace Ovani::Battle {

namespace {
constexpr EffectID kReviveIn = static_cast<EffectID>(59), kReviveAura = static_cast<EffectID>(60);
constexpr EffectID kObstacleIn = static_cast<EffectID>(61), kObstacleAura = static_cast<EffectID>(62);
// se_enemy_birth_set
constexpr SoundID kBirthSet = static_cast<SoundID>(50019);
// The flight from the caster to its target: its share grows by the frame time up to 1.
constexpr float kFlightTime = 1.0f;
constexpr float kHealDisplayDelay = 0.1f;

// The flying effect, then the aura at the target; nothing without an effect manager.
void Fly(EnemyBaseController& enemy, EffectID flying, EffectID aura, const Engine::Vector3& from, const Engine::Vector3& to) {
    auto* effects = enemy.sceneObject()->world().FindOptional<Network::Ports::IEffectManager>();
    if (!effects) return;
    const Engine::Vector3 one(1.0f, 1.0f, 1.0f);
    Network::Ports::IEffectItem* item = effects->Create(flying, from, Engine::Vector3(), one, "TransparentFX");
    TimeUtility::SetTimer(
        kFlightTime, nullptr, nullptr,
        [effects, item, aura, to, one] {
            if (item) item->Stop();
            effects->Create(aura, to, Engine::Vector3(), one, "TransparentFX");
        },
        [&enemy](const TimeUtility::Routine& routine) { enemy.AddTimer(routine); }, true);
}
}  // namespace

void EnemyBaseController::HealLife(int32_t addLife, bool isDispHealNum) {
    (void)isDispHealNum;  // no heal numbers on the battle screen yet
    const int64_t healed = std::min<int64_t>(static_cast<int64_t>(life) + std::max(addLife, 0), maxlife);
    realAddedLife += static_cast<int32_t>(healed - life);
    life = static_cast<int32_t>(healed);
    totalAddedLife = static_cast<int32_t>(
        std::min<int64_t>(static_cast<int64_t>(totalAddedLife) + std::max(addLife, 0), std::numeric_limits<int32_t>::max()));
    if (totalAddedLife <= 0 || isStartTotalAddedLifeDisp) return;
    isStartTotalAddedLifeDisp = true;
    // Several heals close together show as one.
    TimeUtility::SetTimer(
        kHealDisplayDelay, nullptr, nullptr,
        [this] {
            DispLifeGauge();
            totalAddedLife = realAddedLife = 0;
            isStartTotalAddedLifeDisp = false;
            IsProcessingTurnSkill = false;
        },
        [this](const TimeUtility::Routine& routine) { AddTimer(routine); }, true);
}

void EnemyBaseController::EmitReviveEffect(const Engine::Vector3& targetPos, bool withSound) {
    if (withSound) PlayOneShotPan(kBirthSet, 1.0f);
    Fly(*this, kReviveIn, kReviveAura, withSound ? position() : GetLocatorPosition(LocatorType::TurnSkill), targetPos);
}

void EnemyBaseController::EmitTurnSkillEffect(const Engine::Vector3& targetPos) {
    PlayOneShotPan(kBirthSet, 1.0f);
    Fly(*this, kObstacleIn, kObstacleAura, position(), targetPos);
}

void EnemyBaseController::PlaySEEnemyBirthSet() { PlayOneShot(kBirthSet); }

}  // namespace Ovani::Battle
