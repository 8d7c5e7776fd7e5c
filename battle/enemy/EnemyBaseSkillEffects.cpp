// What the enemy skills have an enemy do: gain life, send the revive or obstacle effect to a
// target, play the birth sound.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/ProcessingTurnSkillMark.h"
#include "battle/field/TimeUtility.h"
#include "battle/ports/LifeGaugePorts.h"
#include "engine/core/Coverage.h"
#include "engine/core/RecycledFrames.h"
#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/scene/SceneObject.h"
#include "framework/curves/EasingLerps.h"
#include "framework/utility/BezierCurve.h"
#include "net/ports/BattlePorts.h"
#include "net/ports/BattleUiPorts.h"
#include "net/ports/StagePorts.h"

namespace Ovani::Battle {

namespace {
constexpr EffectID kReviveIn = static_cast<EffectID>(59), kReviveAura = static_cast<EffectID>(60);
constexpr EffectID kObstacleIn = static_cast<EffectID>(61), kObstacleAura = static_cast<EffectID>(62);
// se_enemy_birth_set
constexpr SoundID kBirthSet = static_cast<SoundID>(50019);
constexpr float kHealDisplayDelay = 0.1f;
// How long a group revive's aura stays after the flight.
constexpr float kReviveAuraTime = 0.5f;
// The flight's arc rises this far above the middle of its way.
constexpr float kFlightArcHeight = 10.0f;
constexpr const char* kEffectLayer = "TransparentFX";

using Network::Ports::IEffectItem;
using Network::Ports::IEffectManager;

IEffectItem* CreateAt(IEffectManager& effects, EffectID id, const Engine::Vector3& at) {
    return effects.Create(id, at, Engine::Vector3(), Engine::Vector3(1.0f, 1.0f, 1.0f), kEffectLayer);
}

// The effect flies from its start to the target over a second of frames, eased in and out along
// an arc; it is given back the frame after it lands.
Engine::Enumerator FlyTo(IEffectManager* effects, IEffectItem* item, Engine::Vector3 from, Engine::Vector3 to) {
    const Engine::Vector3 control = (from + to) * 0.5f + Engine::Vector3(0.0f, kFlightArcHeight, 0.0f);
    float t = 0.0f;
    while (t < 1.0f) {
        t = std::min(t + Engine::Time::deltaTime(), 1.0f);
        const float e = EasingLerps::EasingLerp(EasingLerps::EasingLerpsType::Cubic, EasingLerps::EasingInOutType::EaseInOut, t,
                                                0.0f, 1.0f, 1.0f);
        if (item) item->SetPosition(Framework::Utility::BezierCurve::GetPoint2(from, control, to, e));
        co_yield nullptr;
    }
    effects->Destroy(item, true, false);
}

// The flight of an enemy skill's effect, then its aura at the target (which stays).
Engine::Enumerator Flight(IEffectManager* effects, EffectID flying, EffectID aura, Engine::Vector3 from, Engine::Vector3 to) {
    IEffectItem* item = CreateAt(*effects, flying, from);
    Engine::Enumerator fly = FlyTo(effects, item, from, to);
    co_yield std::move(fly);
    CreateAt(*effects, aura, to);
}

// A group revive's flight from a locator, after its delay; its aura goes after a while.
Engine::Enumerator LocatorFlight(IEffectManager* effects, float delay, std::function<Engine::Vector3()> from, Engine::Vector3 to) {
    if (delay > 0.0f) co_yield Engine::WaitForSeconds(delay);
    const Engine::Vector3 start = from();
    IEffectItem* item = CreateAt(*effects, kReviveIn, start);
    Engine::Enumerator fly = FlyTo(effects, item, start, to);
    co_yield std::move(fly);
    IEffectItem* auraItem = CreateAt(*effects, kReviveAura, to);
    co_yield Engine::WaitForSeconds(kReviveAuraTime);
    effects->Destroy(auraItem, true, false);
}

}  // namespace

void EnemyBaseController::HealLife(int32_t addLife, bool isDispHealNum) {
    const int64_t healed = std::min<int64_t>(static_cast<int64_t>(life) + std::max(addLife, 0), maxlife);
    realAddedLife += static_cast<int32_t>(healed - life);
    life = static_cast<int32_t>(healed);
    totalAddedLife = static_cast<int32_t>(
        std::min<int64_t>(static_cast<int64_t>(totalAddedLife) + std::max(addLife, 0), std::numeric_limits<int32_t>::max()));
    if (totalAddedLife <= 0 || isStartTotalAddedLifeDisp) return;
    isStartTotalAddedLifeDisp = true;
    // Several heals close together show as one number, and the boss gauge gains what they
    // really added. The enemies' turn waits for the number by a hold of its own, which leaves
    // any other turn skill of this enemy (a deck shot still flying) running.
    auto hold = ProcessingTurnSkillMark::Begin(this);
    TimeUtility::SetTimer(
        kHealDisplayDelay, nullptr, nullptr,
        [this, isDispHealNum, hold] {
            Engine::World& world = sceneObject()->world();
            if (isDispHealNum) {
                if (auto* ui = world.FindOptional<Network::Ports::IBattleUI>()) {
                    ui->CreateDamageNum(position(), totalAddedLife, InGameDamageCondition::Heal);
                    Engine::Coverage::NoteInCurrent(Engine::Coverage::Family::Piece, "EnemyHealNumber");
                }
            }
            DispLifeGauge();
            if (ShowsBossGauge()) {
                if (auto* gauges = world.FindOptional<Ports::ILifeGauges>()) gauges->AddBossGaugeHeal(realAddedLife);
            }
            totalAddedLife = realAddedLife = 0;
            isStartTotalAddedLifeDisp = false;
            hold->End();
        },
        [this](const TimeUtility::Routine& routine) { AddTimer(routine); }, true);
}

namespace {
void StartFlight(EnemyBaseController& enemy, Engine::Enumerator routine) {
    Engine::Coverage::NoteInCurrent(Engine::Coverage::Family::Piece, "EnemyEffectFlight");
    // The enumerator's shared state takes a reused block, as a timer's does.
    auto held = std::allocate_shared<Engine::Enumerator>(Engine::RecycledFrames::Allocator<Engine::Enumerator>{}, std::move(routine));
    if (auto* director = TimeUtility::GameManager()) director->StartTimer(held);
    enemy.AddTimer(held);
}
}  // namespace

void EnemyBaseController::EmitReviveEffect(const Engine::Vector3& targetPos) {
    auto* effects = sceneObject()->world().FindOptional<IEffectManager>();
    if (!effects) return;
    PlayOneShotPan(kBirthSet, 1.0f);
    StartFlight(*this, Flight(effects, kReviveIn, kReviveAura, position(), targetPos));
}

void EnemyBaseController::EmitReviveEffect(const Engine::Vector3& targetPos, LocatorType locatorType) {
    auto* effects = sceneObject()->world().FindOptional<IEffectManager>();
    if (!effects) return;
    // The locator is read when the flight starts: the enemy may have moved during the delay.
    StartFlight(*this, LocatorFlight(effects, GetLocatorDelayTime(locatorType),
                                     [this, locatorType] { return GetLocatorPosition(locatorType); }, targetPos));
}

void EnemyBaseController::EmitTurnSkillEffect(const Engine::Vector3& targetPos) {
    auto* effects = sceneObject()->world().FindOptional<IEffectManager>();
    if (!effects) return;
    PlayOneShotPan(kBirthSet, 1.0f);
    StartFlight(*this, Flight(effects, kObstacleIn, kObstacleAura, position(), targetPos));
}

void EnemyBaseController::PlaySEEnemyBirthSet() { PlayOneShot(kBirthSet); }

}  // namespace Ovani::Battle
