/*
 * Launches funnels from each listed enemy, flies them at the turn player and, once they arrive,
 * takes the damage off the wave's remaining turns. Exec turns the skill row into values and starts
 * one ShootFunnelMissile routine per enemy, handing it to the enemy manager's awaiters. Each
 * routine raises its funnels with Step1, waits for all of them, sends them off with Step2 and then
 * strikes once for the whole group. The waits share the enemy's turn-attack token, and the enemy
 * is found again by Guid after a wait, so its loss ends the routine as a cancellation.
 */
#include "battle/enemyskill/ActuateEnemySkillBallCountDamage.h"
#include "battle/enemyskill/EnemySkillEffects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <string_view>
#include <typeinfo>

#include <fmt/format.h>

#include "battle/actuator/ActuateSkillContent.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemiesNow.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemyskill/EnemySkillActuation.h"
#include "battle/enemyskill/EnemySkillRoutine.h"
#include "battle/field/BattleSound.h"
#include "battle/ports/TurnPresentationPorts.h"
#include "battle/ports/WaveTurnPorts.h"
#include "engine/core/Debug.h"
#include "engine/core/RecycledFrames.h"
#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/math/Quaternion.h"
#include "framework/curves/HermiteCurve.h"
#include "framework/curves/PdController.h"
#include "net/ports/CharacterPorts.h"
#include "net/ports/StagePorts.h"

namespace Ovani::Battle {

using namespace EnemySkill;
using Engine::Vector3;
using Self = ActuateEnemySkillBallCountDamage;

namespace {

constexpr std::string_view kLayer = "TransparentFX";
constexpr float kLaunchTimeOut = 1.0f;
constexpr float kConvergedEpsilon = 0.00001f;
constexpr float kSpeedLimit = 100.0f;

// The division is done on integers, so fractions are dropped: 2500 gives 2.0 and 999 gives 0.0.
float WholeUnits(int32_t value) { return static_cast<float>(value / 1000); }

Network::Ports::IEffectManager* Effects(Engine::World* world) { return world->Find<Network::Ports::IEffectManager>(); }

// Cleared, not stopped: a funnel that never flew leaves no trail behind.
void Kill(Engine::World* world, Network::Ports::IEffectItem* item) {
    if (!item) return;
    if (auto* effects = Effects(world)) effects->Destroy(item, false, false);
}

Network::Ports::IPlayer* TurnPlayer(Engine::World* world) {
    auto* players = world->Find<Network::Ports::IPlayerManager>();
    return players ? players->myPlayerController() : nullptr;
}

// The point the funnels fly to: above the turn player, or the same height above the world origin
// when there is no player.
Vector3 TargetOf(Engine::World* world) {
    Network::Ports::IPlayer* player = TurnPlayer(world);
    return (player ? player->position() : Vector3()) + Vector3(0.0f, Self::FunnelTargetHeightOffset, 0.0f);
}

// The caster again after a wait: gone (destroyed, or its token cancelled) ends the routine.
EnemyBaseController& Caster(const Engine::Guid& guid, const Engine::CancellationToken& token) {
    token.ThrowIfCancellationRequested();
    EnemyBaseController* enemy = FindEnemy(guid);
    // Reported as a cancellation, so a vanished enemy takes the same way out as a cancelled token.
    if (!enemy) throw Engine::OperationCanceledException();
    return *enemy;
}

// Called once per caster, not per funnel. The player's own damage is 0: `damage` is a number of
// turns and goes to the wave's counter.
void Hit(Engine::World* world, const Vector3& target, int32_t damage) {
    EnemySkill::ShakeGameCamera(*world, EnemySkill::GroundShake(0.5f, 0.7f, 0.01f, 1.0f));
    if (Network::Ports::IPlayer* player = TurnPlayer(world)) player->Damage(0, Vector3(), true, false);
    if (auto* effects = Effects(world)) {
        effects->Create(static_cast<EffectID>(Self::HitEffect), target, Vector3(), Vector3(1.0f, 1.0f, 1.0f), kLayer);
    }
    if (auto* turns = world->Find<BattlePorts::IWaveRemainingTurn>()) turns->DecWaveRemainingTurn(damage);
}

}  // namespace

// Parameters below 1 take the defaults; others are cut to whole units. For example 2500, 0, 2000,
// 5000, 0 gives damage 2, launch step 0.3, radius rate 2, cycle speed 5 clamped to 3, and
// stiffness 0.37. A damage of 0 makes Exec skip the launch.
Self::RowValues Self::ValuesOf(int32_t param1, int32_t param2, int32_t param3, int32_t param4, int32_t param5) {
    RowValues v;
    v.damage = param1 >= 1000 ? param1 / 1000 : 0;
    v.launchStep = param2 < 1 ? 0.3f : WholeUnits(param2);
    v.radiusRate = param3 < 1 ? 1.4f : WholeUnits(param3);
    v.cycleSpeed = param4 < 1 ? 2.2f : std::clamp(WholeUnits(param4), 0.1f, 3.0f);
    // The cycle speed must be set first, as it is the upper bound here. Its own floor of 0.1 keeps
    // that bound from falling below the lower one, which std::clamp requires.
    v.stiffness = param5 < 1 ? 0.37f : std::clamp(WholeUnits(param5), 0.1f, v.cycleSpeed);
    return v;
}

size_t Self::SmallFunnelAngles(int32_t damage, std::span<float> into) {
    // Negative damage is raised to 0 before the cast; as a size_t it would become a huge count.
    const size_t count = std::min(static_cast<size_t>(std::max(damage, 0)), into.size());
    float angle = 0.0f;
    for (size_t k = 0; k < count; ++k) {
        // Each step is 30 degrees wider than the last and goes the other way, which fans the
        // funnels out around the first: 0, -30, 30, -60, 60.
        angle += static_cast<float>(k) * 30.0f * (k % 2 == 0 ? 1.0f : -1.0f);
        into[k] = angle;
    }
    return count;
}


void Self::Exec(Engine::World& world, const ActuateSkillParam& content) {
    const auto record = Record(content);
    EnemyManager* enemies = Enemies(world);
    if (!record || !enemies || !content.guidString) return;

    auto parts = GuidTexts(content);
    // The list comes from a peer: no enemy turn names more casters than there are enemies.
    const size_t enemyCount = EnemiesNow(*enemies).size();
    if (parts.size() > enemyCount) {
        Engine::Debug::LogError(fmt::format("敵ターンスキル：ボールカウントダメージ：パラメーターの数が合っていません ( Count: {}, Enemies: {} )",
                                            parts.size(), enemyCount));
        parts.resize(enemyCount);
    }

    const RowValues values = ValuesOf(record->Param1, record->Param2, record->Param3, record->Param4, record->Param5);
    for (size_t i = 0; i < parts.size(); ++i) {
        Engine::Guid guid;
        if (!Engine::Guid::TryParse(parts[i], guid)) continue;
        EnemyBaseController* enemy = FindEnemy(guid);
        // Without a token source the routine could not be cancelled with its enemy, so none is
        // started.
        if (!enemy || !enemy->TurnAttackCancellationTokenSource) continue;
        if (values.damage == 0) {
            Engine::Debug::LogError(fmt::format(
                "敵ターンスキル：ボールカウントダメージ：ダメージパラメーターが設定されていません ( Skill Table ID: {}, Param1: {} )",
                content.skillTableID, record->Param1));
            continue;
        }
        const Vector3 size = enemy->meshBounds.size();
        Shot shot;
        shot.damage = values.damage;
        // The delay follows the place in the list, and skipped entries keep theirs: with a step of
        // 0.3, if the second of three is skipped, the third still starts at 0.6 seconds.
        shot.startDelay = values.launchStep * static_cast<float>(i);
        // The mean side of the mesh bounds times the rate: sides 1, 2 and 3 at 1.4 give 2.8.
        shot.radius = (size.x + size.y + size.z) / 3.0f * values.radiusRate;
        shot.cycleSpeed = values.cycleSpeed;
        shot.stiffness = values.stiffness;
        Engine::Task<void> routine = ShootFunnelMissile(&world, guid, shot, enemy->TurnAttackCancellationTokenSource->Token());
        EnemySkill::Forget(routine, "ボールカウントダメージ: ");
        // The task is moved away here, so Forget has to come before this.
        enemies->AddToEnemyTurnAttackAwaiters(std::move(routine));
    }
}

// The Guid, shot and token are taken by value because the routine lives on after Exec's loop has
// ended.
Engine::Task<void> Self::ShootFunnelMissile(Engine::World* world, Engine::Guid enemy, Shot shot, Engine::CancellationToken token) {
    // A caster's funnels are launched every enemy turn: their tasks' lists take reused blocks.
    Engine::RecycledFrames::Vector<Engine::Task<Funnel>> launches;
    Engine::RecycledFrames::Vector<Engine::Task<void>> flights;
    std::exception_ptr failure;
    try {
        if (shot.startDelay > 0.0f) {
            auto wait = Engine::Delay(shot.startDelay, false, token);
            co_await wait;
        }
        EnemyBaseController& caster = Caster(enemy, token);
        // Up to the limit there is one small funnel per point of damage; above it a single big one
        // stands for all of it. The hit carries the full damage either way.
        if (shot.damage <= static_cast<int32_t>(kMostSmallFunnels)) {
            const Vector3 forward = caster.forward();
            std::array<float, kMostSmallFunnels> angles{};
            const size_t count = SmallFunnelAngles(shot.damage, angles);
            for (size_t k = 0; k < count; ++k) {
                Vector3 direction(0.0f, shot.radius, 0.0f);
                // Turning the upward offset about the caster's forward axis spreads the funnels in
                // a fan across its facing.
                if (angles[k] != 0.0f) direction = Engine::Quaternion::AngleAxis(angles[k], forward) * direction;
                launches.push_back(Step1(world, enemy, SmallFunnelEffect, 0.3f, static_cast<float>(k) * MultipleFunnelStartDelayTime,
                                         shot.cycleSpeed, shot.stiffness, direction, token));
            }
        } else {
            launches.push_back(Step1(world, enemy, BigFunnelEffect, 1.0f, 0.0f, shot.cycleSpeed, shot.stiffness,
                                     Vector3(0.0f, shot.radius, 0.0f), token));
        }
        // All funnels must have risen before the target is read, so they share one aim point. The
        // player is not followed after that.
        for (auto& launch : launches) co_await launch;
        const Vector3 target = TargetOf(world);
        const Vector3 centre = Caster(enemy, token).position();
        for (auto& launch : launches) {
            const Funnel funnel = launch.Result();
            // A funnel without an effect has no flight, but the hit below still counts, even if no
            // funnel is left to fly.
            if (!funnel.item) {
                Engine::Debug::LogError("敵ターンスキル：ボールカウントダメージ：射出したファンネルがNullです。処理をスキップします。");
                continue;
            }
            flights.push_back(Step2(funnel, centre, target, token));
        }
        for (auto& flight : flights) co_await flight;
        // The last check before Hit changes the remaining turns; a cancellation during the wait
        // after it no longer takes that back.
        token.ThrowIfCancellationRequested();

        Hit(world, target, shot.damage);
        auto settle = Engine::Delay(HitWaitTime, false, token);
        co_await settle;
    } catch (const Engine::OperationCanceledException&) {
        // Kept and thrown again after the clean-up, so whoever awaits the task still sees how it
        // ended.
        failure = std::current_exception();
    } catch (const std::exception& e) {
        Engine::Debug::Log(fmt::format("Unhandled exception: {}, Message: {}, Stack Trace below: \n{}", typeid(e).name(), e.what(), ""));
        failure = std::current_exception();
    }
    // However it ended, the funnels that rose are cleared.
    for (auto& launch : launches) {
        // Also needed after a normal end, since Step2 merely stops its effect. A cancelled launch
        // has no result to read and has already cleared its own funnel.
        if (launch.IsCompletedSuccessfully()) Kill(world, launch.Result().item);
    }
    launches.clear();
    flights.clear();
    if (failure) std::rethrow_exception(failure);
}

// Raises one funnel from the caster to `direction`, an offset from the caster and not a unit
// vector. The returned position is where Step2 begins; it is worked out even when no effect could
// be made.
Engine::Task<Self::Funnel> Self::Step1(Engine::World* world, Engine::Guid enemy, int32_t effectId, float scale, float delay,
                                       float cycleSpeed, float stiffness, Vector3 direction, Engine::CancellationToken token) {
    Funnel funnel;
    try {
        if (delay > 0.0f) {
            auto wait = Engine::Delay(delay, false, token);
            co_await wait;
        }
        EnemyBaseController& caster = Caster(enemy, token);
        if (auto* effects = Effects(world)) {
            funnel.item = effects->CreateWithParent(static_cast<EffectID>(effectId), &caster, Vector3(), Vector3(0.0f, -180.0f, 0.0f),
                                                    Vector3(scale, scale, scale), kLayer);
            if (funnel.item) funnel.item->SetScaleTrailWidth(scale);
        }
        funnel.position = caster.position();
        PdController rise;
        rise.Init(funnel.position, Vector3(), cycleSpeed, stiffness);
        float t = 0.0f;
        while (true) {
            auto frame = Engine::NextFrame();
            co_await frame;
            // Read anew each frame, so the funnel keeps up with a moving caster. The lookup also
            // checks the token, which NextFrame is not given.
            const Vector3 goal = Caster(enemy, token).position() + direction;
            const float dt = Engine::Time::deltaTime();
            funnel.position = rise.Update(dt, kSpeedLimit, goal);
            if (funnel.item) funnel.item->SetPosition(funnel.position);
            t += dt;
            // The time limit counts from the start of the rise, without the delay, and keeps a
            // funnel that does not settle from holding up the others.
            if (rise.IsConverged(kConvergedEpsilon) || t >= kLaunchTimeOut) break;
        }
    } catch (const Engine::OperationCanceledException&) {
        // The funnel is never returned on this path, so the calling routine could not clear it.
        Kill(world, funnel.item);
        throw;
    }
    co_return funnel;
}

// Flies one funnel along a curve that first swings away from the caster and then closes on `end`.
Engine::Task<void> Self::Step2(Funnel funnel, Vector3 centre, Vector3 end, Engine::CancellationToken token) {
    const Vector3 start = funnel.position;
    Vector3 out = (start - centre).normalized();
    const Vector3 toward = (end - start).normalized();
    const float a = Vector3::SignedAngle(Vector3(0.0f, 0.0f, -1.0f), toward, Vector3::up());
    // Turns the outward direction by the heading of the flight, measured about the up axis from
    // negative z; a flight along negative z leaves it unchanged.
    if (std::fabs(a) > 0.001f) out = Engine::Quaternion::AngleAxis(a, Vector3::up()) * out;
    const Vector3 p2 = Vector3::Lerp(start, end, 0.1f) + out * 1.3f;
    const std::array<Vector3, 6> points{start,
                                        Vector3::Lerp(start, end, 0.05f) + out * 1.0f,
                                        p2,
                                        Vector3::Lerp(p2, end, 0.33f),
                                        Vector3::Lerp(p2, end, 0.66f),
                                        end};
    constexpr float T = FunnelFlightTime;
    // One time per point, in rising order. The funnel lingers at first, being about a tenth of the
    // way along after 70% of the time, and covers the rest in the last 30%.
    const std::array<float, 6> times{0.0f, 0.4f * T, 0.7f * T, 0.9f * T, 0.97f * T, T};
    HermiteCurve path;
    path.InitializeNatural(points, times);
    float t = 0.0f;
    while (t < T) {
        auto frame = Engine::NextFrame();
        co_await frame;
        token.ThrowIfCancellationRequested();
        t += Engine::Time::deltaTime();
        // The last frame can overshoot T; the clamp makes the funnel finish exactly on the end
        // point.
        if (funnel.item) funnel.item->SetPosition(path.Evaluate(std::min(t, T)));
    }
    // Played by each funnel as it arrives, ahead of the group's single hit.
    PlaySE(static_cast<SoundID>(HitSound), 1.0f);
    if (funnel.item) funnel.item->Stop();
}

}  // namespace Ovani::Battle
