#include "battle/enemyskill/ActuateEnemyFadeActiveSkillBase.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <string>
#include <utility>

#include "battle/enemy/EnemyManager.h"
#include "battle/enemyskill/EnemySkillActuation.h"
#include "battle/player/PlayerBaseController.h"
#include "battle/player/PlayerManager.h"
#include "battle/ports/TurnPresentationPorts.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

using Network::Ports::IEffectItem;
using Network::Ports::IEffectManager;

// ----- the running attack

EnemyExecCountDownActiveSkillBaseController* FadeSkillRun::Caster() const {
    return dynamic_cast<EnemyExecCountDownActiveSkillBaseController*>(EnemySkill::FindEnemy(casterGuid));
}

IEffectItem* FadeSkillRun::CreateEffect(int32_t effectId, const Engine::Vector3& position, const Engine::Vector3& rotation,
                                         const Engine::Vector3& scale) {
    IEffectManager* manager = world ? world->Find<IEffectManager>() : nullptr;
    IEffectItem* made = manager ? manager->Create(static_cast<EffectID>(effectId), position, rotation, scale, "TransparentFX") : nullptr;
    if (made) effects.push_back(made);
    return made;
}

void FadeSkillRun::DestroyEffect(IEffectItem*& effect) {
    if (!effect) return;
    const auto held = std::find(effects.begin(), effects.end(), effect);
    if (held != effects.end()) {
        effects.erase(held);
        IEffectManager* manager = world ? world->Find<IEffectManager>() : nullptr;
        if (manager) {
            manager->Destroy(effect, true, false);
        } else {
            effect->Stop();
        }
    }
    effect = nullptr;
}

void FadeSkillRun::PlaySound(int32_t soundId) const {
    if (auto* caster = Caster()) caster->PlayOneShotPan(static_cast<SoundID>(soundId), 1.0f);
}

// ----- the ending steps, whichever way the routine ends

// Runs the ending steps when the routine's frame leaves its scope by running out or by an error.
// A frame destroyed with its world while it waits is not ended: nothing of the world is left to
// restore then.
class FadeSkillEnding {
public:
    FadeSkillEnding(ActuateEnemyFadeActiveSkillBase& skill, FadeSkillRun& run)
        : skill_(skill), run_(run), errors_(std::uncaught_exceptions()) {}
    FadeSkillEnding(const FadeSkillEnding&) = delete;
    FadeSkillEnding& operator=(const FadeSkillEnding&) = delete;
    ~FadeSkillEnding() {
        if (ranOut_ || std::uncaught_exceptions() > errors_) skill_.EndingSteps(run_);
    }
    void RanOut() { ranOut_ = true; }

private:
    ActuateEnemyFadeActiveSkillBase& skill_;
    FadeSkillRun& run_;
    int errors_;
    bool ranOut_ = false;
};

// ----- the base

void ActuateEnemyFadeActiveSkillBase::Exec(Engine::World& world, const ActuateSkillParam& content) {
    // The caster and the row first: without either nothing starts, so no pause is taken that
    // nothing would give back.
    auto* caster = dynamic_cast<EnemyExecCountDownActiveSkillBaseController*>(EnemySkill::FindCasterEnemy(content));
    const auto record = EnemySkill::Record(content);
    if (!caster || !IsCaster(*caster) || !record) {
        Engine::Debug::LogWarning("big attack: no caster of its kind or no skill row for " + content.guidString.value_or(std::string()) + " / " +
                                  std::to_string(content.skillTableID));
        return;
    }
    FadeSkillRun run;
    run.world = &world;
    run.casterGuid = caster->guid();
    run.record = record;
    run.sendsDeckHit = AppNetworkManager::Of(world).IsMyTurn();
    if (Fades()) {
        if (EnemyManager* enemies = EnemySkill::Enemies(world)) {
            enemies->StartActiveSkillPause();
            run.holdsPause = true;
        }
    }
    caster->ExecActiveSkillResetParam();
    // The turn player's caster fires as its countdown runs out; a client that hears the room late
    // runs its own countdown behind, and left running it would start the charge again at the next
    // play of the turn on that client alone.
    caster->EndCountDownTimer();
    caster->BeginFiredAttack();
    // A caster that has not appeared yet has no source: it gets one, so its death still ends the
    // attack.
    caster->CreateActiveAttackCancellationTokenSource();
    run.token = caster->ActiveAttackCancellationTokenSource->Token();
    if (run.sendsDeckHit) SendAtStart(run);
    const Engine::Task<void> routine = Routine(std::move(run));
    EnemySkill::Forget(routine, "big attack failed: ");
}

Engine::Task<void> ActuateEnemyFadeActiveSkillBase::Routine(FadeSkillRun run) {
    FadeSkillEnding ending(*this, run);
    // A cancellation ends the steps without being thrown again here: nobody awaits the routine,
    // so it ends quietly, and the one throw of the wait that saw it is all it costs.
    bool cancelled = false;
    try {
        if (Fades()) {
            Engine::Task<void> fade = FadeWaiter(run.token);
            auto quietFade = fade.Quiet();
            cancelled = co_await quietFade;
        }
        if (!cancelled) {
            Engine::Task<void> steps = Skill(run);
            auto quietSteps = steps.Quiet();
            cancelled = co_await quietSteps;
        }
    } catch (const Engine::TimeoutException&) {
        Engine::Debug::Log("Skill Cancelled");
        throw;
    }
    if (cancelled) Engine::Debug::Log("Skill Cancelled");
    ending.RanOut();
}

void ActuateEnemyFadeActiveSkillBase::EndingSteps(FadeSkillRun& run) {
    FadeStopEnd(run);
    RestoreCaster(run);
    // The caster waits again: a hit's reaction it kept while its attack ran plays now.
    if (EnemyExecCountDownActiveSkillBaseController* caster = run.Caster()) caster->EndFiredAttack();
    // What the kind left held goes too.
    while (!run.effects.empty()) {
        IEffectItem* effect = run.effects.back();
        run.DestroyEffect(effect);
    }
    Engine::Debug::Log("Skill finally");
}

Engine::Task<void> ActuateEnemyFadeActiveSkillBase::FadeWaiter(Engine::CancellationToken cancellationToken) {
    // The darkening's wait cannot time out; its cancellation, seen during or right after it, is
    // reported and fails the task.
    auto wait = Engine::Delay(BGToneUpdateDuration, false, cancellationToken).Quiet();
    const bool cancelled = co_await wait;
    if (cancelled || cancellationToken.IsCancellationRequested()) {
        Engine::Debug::Log("fade start: error cancelled");
        throw Engine::OperationCanceledException();
    }
}

void ActuateEnemyFadeActiveSkillBase::FadeStopEnd(FadeSkillRun& run) {
    if (!run.holdsPause) return;
    run.holdsPause = false;
    EnemyManager* enemies = run.world ? EnemySkill::Enemies(*run.world) : nullptr;
    if (!enemies) return;
    enemies->StopActiveSkillPause();
    enemies->ExitActiveSkillPause();
}

int32_t ActuateEnemyFadeActiveSkillBase::DeckDamage(int32_t attackPower, int32_t damageRate) {
    const int64_t fall = static_cast<int64_t>(attackPower) * damageRate / 1000;
    return static_cast<int32_t>(std::clamp<int64_t>(fall, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void ActuateEnemyFadeActiveSkillBase::DeckHit(FadeSkillRun& run, int32_t damageRate) {
    EnemyExecCountDownActiveSkillBaseController* caster = run.Caster();
    if (!caster || !run.world) return;
    // One fall for the room: the client that held the turn as the attack began sends it, every
    // client takes it from the room event.
    if (run.sendsDeckHit) {
        AppNetworkManager::Of(*run.world).DecrementDeckHp(DeckDamage(caster->attackPower, damageRate),
                                                          static_cast<int32_t>(caster->attributeID), 0, false);
    }
    const PlayerManager* players = PlayerManager::Instance();
    if (PlayerBaseController* player = players ? players->MyPlayerController() : nullptr) {
        player->Damage(0, Engine::Vector3(), true, false);
    }
    ShakeCamera(run);
}

Engine::Vector3 ActuateEnemyFadeActiveSkillBase::FacingToward(const Engine::Vector3& from, const Engine::Vector3& to) {
    const Engine::Vector3 toward = to - from;
    return toward.sqrMagnitude() > 0.0f ? Engine::Quaternion::LookRotation(toward, Engine::Vector3::up()).eulerAngles() : Engine::Vector3();
}

void ActuateEnemyFadeActiveSkillBase::ShakeCamera(const FadeSkillRun& run) {
    auto* cameras = run.world ? run.world->Find<BattlePorts::ITurnCameras>() : nullptr;
    if (!cameras) return;
    BattlePorts::CameraShake shake;
    shake.duration = 0.5f;
    shake.velocity = 0.4f;
    shake.interval = 0.0f;
    shake.velocityX = shake.velocityY = shake.velocityZ = 0.4f;
    shake.insideUnitRangeX = 1.0f;
    shake.insideUnitRangeY = 0.0f;
    shake.insideUnitRangeZ = 1.0f;
    cameras->ShakeGameCamera(shake);
}

}  // namespace Ovani::Battle
