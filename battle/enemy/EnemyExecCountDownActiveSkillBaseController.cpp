/*
 * Carries an enemy's charged skill from its reservation to the end of the charge.
 * ReservationActiveSkill sets the countdown, the start of play puts the enemy into the Event state
 * where its material blinks, and the enemies' attack or enough damage ends the charge. The game's
 * phases arrive through EnemyManager events, so the enemy has to be subscribed while it lives.
 * Reactions to hits taken while a fired attack runs are kept and played by EndFiredAttack. The
 * suspend record holds the reservation, the elapsed time and the blink step, from which
 * ResumeActiveSkillState builds the charge again.
 */
#include "battle/enemy/EnemyExecCountDownActiveSkillBaseController.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "battle/enemy/EnemyManager.h"
#include "battle/field/BattleSound.h"
#include "battle/field/ObjectManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "battle/field/InterruptedRecordsJson.h"
#include "engine/scene/RememberedCast.h"
#include "engine/scene/SceneObject.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

bool InterruptedLineHasKey(const std::string& line, const char* key) {
    // A line that does not parse counts as lacking the key; the exception goes no further.
    try {
        const Engine::Json::Document doc = Engine::Json::Document::Parse(line, Engine::JsonLimits{});
        if (doc.nodes.empty() || doc.nodes[0].kind != Engine::Json::Node::Kind::Object) return false;
        // The nodes lie flat, a parent before its children. Jumping to `end` passes over a
        // member's whole subtree, so a key of the same name deeper down does not count.
        for (uint32_t i = 1; i < doc.nodes.size(); i = doc.nodes[i].end) {
            if (doc.Key(doc.nodes[i]) == key) return true;
        }
    } catch (const std::exception&) {
    }
    return false;
}

using Handler = Engine::Event<void()>::DelegateType;
using Self = EnemyExecCountDownActiveSkillBaseController;

void Self::Subscribe() {
    // Start and Initialize both come here, and the flag keeps the handlers from being added twice.
    // Without a manager it stays false, so the later call tries again.
    if (subscribed_) return;
    EnemyManager* enemies = Enemies();
    if (!enemies) return;
    enemies->OnGameStateExitPlayerChange += Handler(this, &Self::NotifyGameStateExitPlayerChange);
    enemies->OnGameStateInitPlay += Handler(this, &Self::NotifyGameStateInitPlay);
    enemies->OnGameStateInitEnemyActiveSkillTriggerSign += Handler(this, &Self::NotifyGameStateInitEnemyActiveSkillTriggerSign);
    enemies->OnGameStateInitEnemyAttack += Handler(this, &Self::NotifyGameStateInitEnemyAttack);
    enemies->OnGameStateInitUnionVorchPerformance += Handler(this, &Self::NotifyGameStateInitUnionVorchPerformance);
    enemies->OnGameStateExitUnionVorchPerformance += Handler(this, &Self::NotifyGameStateExitUnionVorchPerformance);
    subscribed_ = true;
}

void Self::Unsubscribe() {
    if (!subscribed_) return;
    // Cleared before the manager is looked up, so that the enemy can subscribe anew even when no
    // manager is left to detach from.
    subscribed_ = false;
    EnemyManager* enemies = sceneObject() ? EnemyManager::Of(sceneObject()->world()) : nullptr;
    if (!enemies) return;
    enemies->OnGameStateExitPlayerChange -= Handler(this, &Self::NotifyGameStateExitPlayerChange);
    enemies->OnGameStateInitPlay -= Handler(this, &Self::NotifyGameStateInitPlay);
    enemies->OnGameStateInitEnemyActiveSkillTriggerSign -= Handler(this, &Self::NotifyGameStateInitEnemyActiveSkillTriggerSign);
    enemies->OnGameStateInitEnemyAttack -= Handler(this, &Self::NotifyGameStateInitEnemyAttack);
    enemies->OnGameStateInitUnionVorchPerformance -= Handler(this, &Self::NotifyGameStateInitUnionVorchPerformance);
    enemies->OnGameStateExitUnionVorchPerformance -= Handler(this, &Self::NotifyGameStateExitUnionVorchPerformance);
}

void Self::Start() {
    EnemyExecActiveSkillBaseController::Start();
    Subscribe();
}

void Self::Initialize() {
    EnemyExecActiveSkillBaseController::Initialize();
    // What is left of an earlier life is dropped here; an old countdown or suspend record would
    // otherwise be taken up by the new one.
    countDownTimer.reset();
    blinkTimer = TimeController();
    state = 0;
    blinkSeparateCount = 1;
    blinkTime = 0.0f;
    isReservationOneTimeActiveSkill = isEnableActiveSkill = isActiveSkillCancel = false;
    materialBlackRate = 1.0f;
    countDownInterruptedData.reset();
    Subscribe();
}

void Self::Release() {
    CancelActiveAttackCancellationTokenSource();
    StopChargeLoopSound();
    // Done before the base's Release, since the manager is found through sceneObject().
    Unsubscribe();
    if (activeSkillSignEffect) {
        activeSkillSignEffect->Stop();
        activeSkillSignEffect = nullptr;
    }
    EnemyExecActiveSkillBaseController::Release();
}

void Self::OnDestroy() {
    CancelActiveAttackCancellationTokenSource();
    StopChargeLoopSound();
    Unsubscribe();
    if (activeSkillSignEffect) activeSkillSignEffect->Stop();
    activeSkillSignEffect = nullptr;
    EnemyExecActiveSkillBaseController::OnDestroy();
}

// ----- the countdown and the blink

void Self::InitCountDownAndBlinkMaterial(float time, int32_t separateCount) {
    countDownTimer = TimeController(time, false, 0.0f);
    // At least one step, which keeps the divisions by the count away from zero.
    blinkSeparateCount = std::max(separateCount, 1);
    // Half a step's length: 6 s in 3 steps makes steps of 2 s and a blinkTime of 1 s.
    blinkTime = time / static_cast<float>(blinkSeparateCount) * 0.5f;
    blinkTimer = TimeController(blinkTime, true, 0.0f);
    state = 0;
}

float Self::UpdateCountDownTimer(float deltaTime) {
    // No countdown reads as a finished one.
    if (!countDownTimer) return 1.0f;
    const float rate = countDownTimer->Update(deltaTime);
    // With 3 steps the thresholds are 1/3, 2/3 and 1. One call passes at most one of them, so a
    // long frame catches up over the next calls. The base period is blinkTime over the new step
    // number plus one: from 1 s it goes to 0.5 s, then 0.33 s, and the blink quickens.
    if (rate >= (1.0f / static_cast<float>(blinkSeparateCount)) * static_cast<float>(state + 1)) {
        const float p = blinkTimer.GetRate();
        ++state;
        // The step's base period, lengthened by the share of the blink that had run, so that the
        // colour does not jump.
        const float base = blinkTime / static_cast<float>(state + 1);
        blinkTimer = TimeController(base, true, 0.0f);
        blinkTimer.AddTime(base * p);
    }
    return rate;
}

void Self::EndCountDownTimer() {
    // Advancing by the full length finishes the countdown however much of it had already run.
    if (countDownTimer) countDownTimer->Update(countDownTimer->Time());
}

void Self::UpdateObject(float deltaTime) {
    EnemyExecActiveSkillBaseController::UpdateObject(deltaTime);
    // Parts that came while it had no state of its own appear once it has one.
    if (!IsState(ObjectState::Invalid)) AppearWaitingParts();
    if (!IsState(ObjectState::Event) || isActiveSkillCancel) return;
    // Just the blink advances here; the countdown moves in UpdateCountDownTimer, which this method
    // does not call.
    if (countDownTimer && !countDownTimer->IsFinish()) {
        SetBlinkMaterialColor(blinkTimer.Update(deltaTime));
    } else {
        SetBlinkMaterialColor(1.0f);
    }
}

void Self::InitDamageColor(float duration) {
    // The blink owns the material while charging: no damage flash over it.
    if (IsState(ObjectState::Event) && !isActiveSkillCancel) return;
    EnemyExecActiveSkillBaseController::InitDamageColor(duration);
}

// ----- reservation, sign and the shot

void Self::ReservationActiveSkill(float executionTime) {
    if (!HasReservation()) return;
    InitCountDownAndBlinkMaterial(executionTime, kBlinkSteps);
    // The countdown above is set on every client and even for a dead enemy. The sign is requested
    // by the turn player's client, and its effect is made in
    // NotifyGameStateInitEnemyActiveSkillTriggerSign.
    if (life == 0 || !sceneObject()) return;
    AppNetworkManager& room = AppNetworkManager::Of(sceneObject()->world());
    if (room.IsMyTurn()) room.SetEnemyActiveSkillTriggerSign();
}

void Self::NotifyGameStateExitPlayerChange() {
    isEnableActiveSkill = false;
    isActiveSkillCancel = false;
}

bool Self::TakesDamageReaction(bool asked) {
    if (!asked) return false;
    // During a fired attack the reaction is kept for EndFiredAttack. In the Event state it is
    // dropped for good, so that a hit does not break the charge's motion.
    if (firedAttackRunning_) {
        reactionKept_ = true;
        return false;
    }
    return !IsState(ObjectState::Event);
}

void Self::EndFiredAttack() {
    // Cleared first, so that whatever starts below is not held back again.
    firedAttackRunning_ = false;
    // The exchange forgets the kept multi-hit even when the enemy is dead or has left Wait, so it
    // cannot surface after a later attack.
    if (std::exchange(multiHitKept_, false) && life > 0 && IsState(ObjectState::Wait)) {
        // The multi-hit begins now; a reaction kept meanwhile is part of it.
        reactionKept_ = false;
        EnemyExecActiveSkillBaseController::RandaDamage();
        return;
    }
    if (std::exchange(reactionKept_, false)) PlayKeptReaction();
}

void Self::RandaDamage(int32_t damage, const Engine::Vector3& force, bool isChangeState) {
    // The damage itself reaches the base at once; what waits for EndFiredAttack is the change of
    // state.
    const bool keep = isChangeState && firedAttackRunning_;
    if (keep) multiHitKept_ = true;
    EnemyExecActiveSkillBaseController::RandaDamage(damage, force, isChangeState && !keep);
}

void Self::EndCancelMotion() {
    ClearEnemyFlags(EnemyFlags::RandaNoDamageMotion);
    isEnableActiveSkill = false;
    Wait();
}

void Self::PlayKeptReaction() {
    // If another state has taken over meanwhile, the kept reaction is lost rather than forced upon
    // it.
    if (life > 0 && IsState(ObjectState::Wait)) StateChange(ObjectState::Damage);
}

void Self::NotifyGameStateInitEnemyActiveSkillTriggerSign() {
    if (HasReservation()) CreateActiveSkillSignEffect();
}

void Self::CreateActiveSkillSignEffect() {
    PlayOneShotPan(kSignSound, 1.0f);
    // The sound plays at each call, but an effect already there is kept and not doubled.
    if (!activeSkillSignEffect && sceneObject()) {
        if (auto* effects = sceneObject()->world().Find<Network::Ports::IEffectManager>()) {
            const Engine::Vector3 scale(targetMarkerScale, targetMarkerScale, targetMarkerScale);
            activeSkillSignEffect = effects->CreateWithParent(kSignEffect, this, Engine::Vector3(), Engine::Vector3(), scale, "TransparentFX");
        }
    }
}

void Self::HideActiveSkillSignEffect() {
    // An enemy that reserves every time keeps its sign from shot to shot; Release and OnDestroy
    // stop it regardless.
    if (isReservationEveryTimeActiveSkill || !activeSkillSignEffect) return;
    activeSkillSignEffect->Stop();
    activeSkillSignEffect = nullptr;
}

void Self::NotifyGameStateInitPlay() {
    // A finished countdown, which is also what a cancel leaves behind, does not start a charge
    // again. The Event check covers a charge that is already running, such as one taken up by
    // ResumeActiveSkillState.
    if (!HasReservation() || life == 0 || !countDownTimer || countDownTimer->IsFinish() || IsState(ObjectState::Event)) return;
    Event();
}

void Self::NotifyGameStateInitEnemyAttack() {
    // A charge still running when the enemies' attack begins is ended here. Unlike DamageCancel,
    // this leaves isActiveSkillCancel and the sign effect as they are.
    if (!IsState(ObjectState::Event)) return;
    EndCountDownTimer();
    HideActiveSkillAnyEffect();
    SetBlinkMaterialColor(1.0f);
    ClearEnemyFlags(EnemyFlags::RandaNoDamageMotion);
    isEnableActiveSkill = false;
    Wait();
}

void Self::DamageCancel() {
    SetBlinkMaterialColor(1.0f);
    EndCountDownTimer();
    isEnableActiveSkill = false;
    // From here UpdateObject stops the blink and InitDamageColor lets the damage flash through,
    // even while the state is still Event.
    isActiveSkillCancel = true;
    ClearEnemyFlags(EnemyFlags::RandaNoDamageMotion);
    HideActiveSkillSignEffect();
    HideActiveSkillAnyEffect();
}

// Unlike DamageCancel, leaves isEnableActiveSkill and the RandaNoDamageMotion flag set;
// EndCancelMotion clears both.
void Self::RandDamageCancel() {
    SetBlinkMaterialColor(1.0f);
    EndCountDownTimer();
    isActiveSkillCancel = true;
    HideActiveSkillSignEffect();
    HideActiveSkillAnyEffect();
}

bool Self::CountWeakHitTowardCancel(int32_t& taken, int32_t limit, int32_t share, bool isRanda) {
    // `taken` is the caller's running total and is not reset here. With a limit of 100 and shares
    // of 40 it goes 40, 80, 120, and the third hit cancels. A multi-hit cancels too but returns
    // false, so true means an ordinary hit has just broken the charge.
    const bool counts = isRanda ? isEnableActiveSkill && !isActiveSkillCancel : IsChargeRunning();
    if (!counts) return false;
    taken += share;
    if (taken < limit) return false;
    if (isRanda) {
        RandDamageCancel();
        return false;
    }
    DamageCancel();
    return true;
}

void Self::StartChargeLoopSound(SoundID sound) {
    // Handle 0 means no loop. A second start is ignored, since overwriting the handle would leave
    // the first loop with nothing to stop it by.
    if (chargeLoopSound != 0) return;
    chargeLoopSound = PlaySELoop(sound);
    isChargeLoopMuted = false;
}

void Self::StopChargeLoopSound() {
    if (chargeLoopSound == 0) return;
    StopSELoop(chargeLoopSound);
    chargeLoopSound = 0;
    isChargeLoopMuted = false;
}

void Self::HideActiveSkillAnyEffect() { StopChargeLoopSound(); }

void Self::ExecActiveSkillResetParam() {
    // Spends the one-time reservation; an every-time one stays in force.
    isReservationOneTimeActiveSkill = false;
    StopChargeLoopSound();
}

void Self::NotifyGameStateInitUnionVorchPerformance() {
    // The muted flag matters when this comes twice: a second backup would store volume 0, and the
    // loop would stay silent afterwards.
    if (chargeLoopSound == 0 || isChargeLoopMuted) return;
    // The loop plays on silent under the performance; its volume comes back after it.
    backupVolume = GetSELoopVolume(chargeLoopSound);
    SetSELoopVolume(chargeLoopSound, 0.0f);
    isChargeLoopMuted = true;
}

void Self::NotifyGameStateExitUnionVorchPerformance() {
    // A loop started during the performance has the flag cleared, so the volume saved from an
    // earlier loop is not put on it.
    if (chargeLoopSound == 0 || !isChargeLoopMuted) return;
    SetSELoopVolume(chargeLoopSound, backupVolume);
    isChargeLoopMuted = false;
}

void Self::CreateActiveAttackCancellationTokenSource() {
    // An existing source is kept, so tokens already taken from it still hear its cancel.
    if (!ActiveAttackCancellationTokenSource) ActiveAttackCancellationTokenSource = std::make_unique<Engine::CancellationTokenSource>();
}

void Self::CancelActiveAttackCancellationTokenSource() {
    if (!ActiveAttackCancellationTokenSource) return;
    // Cancelled before it is disposed of, so that waiting work is told; the reset lets the next
    // create make a fresh one.
    ActiveAttackCancellationTokenSource->Cancel();
    ActiveAttackCancellationTokenSource->Dispose();
    ActiveAttackCancellationTokenSource.reset();
}

void Self::InitAppear() {
    EnemyExecActiveSkillBaseController::InitAppear();
    CreateActiveAttackCancellationTokenSource();
    AppearWaitingParts();
}

void Self::AppearWaitingParts() {
    // Asked every frame: the parts are copied (an appearance may change them) only when one waits.
    const bool waiting = std::any_of(childObjectLists.begin(), childObjectLists.end(), [](const auto& child) {
        const auto* part = Engine::ComponentCast<EnemyBaseController>(child.get());
        return part && part->IsState(ObjectState::Invalid);
    });
    if (!waiting) return;
    for (ObjectBaseController* child : ChildObjectArray()) {
        auto* part = dynamic_cast<EnemyBaseController*>(child);
        // Checked again for each part, as the appearance of an earlier one may have changed it.
        if (part && part->IsState(ObjectState::Invalid)) part->Appear();
    }
}

void Self::InitDead() {
    EnemyExecActiveSkillBaseController::InitDead();
    HideActiveSkillAnyEffect();
    CancelActiveAttackCancellationTokenSource();
}

// ----- the suspend record

CountDownExecActiveSkillEnemyInterruptedData Self::MakeCountDownInterruptedData() const {
    CountDownExecActiveSkillEnemyInterruptedData record;
    static_cast<EnemyInterruptedData&>(record) = MakeInterruptedData();
    record.isReservationOneTimeActiveSkill = isReservationOneTimeActiveSkill;
    // The elapsed seconds, which ResumeActiveSkillState feeds into a new timer; 0 without a
    // countdown.
    record.activeExecTimer = countDownTimer ? countDownTimer->Timer() : 0.0f;
    record.blinkState = state;
    return record;
}

void Self::StackInterruptedData() {
    StackKindRecord(*this, MakeCountDownInterruptedData());
}

void Self::LoadInterruptedData(const std::string& originText) {
    // The enemy's own part first (it restores the base); the countdown only from a record of its kind.
    ReadKindRecord(originText, "activeExecTimer", *this, countDownInterruptedData);
    EnemyExecActiveSkillBaseController::LoadInterruptedData(originText);
}

void Self::SetInterruptedData() {
    EnemyExecActiveSkillBaseController::SetInterruptedData();
    // The reservation alone comes back from the record, two lines down. The charge flags start
    // off.
    isReservationOneTimeActiveSkill = isEnableActiveSkill = isActiveSkillCancel = false;
    CreateActiveAttackCancellationTokenSource();
    if (countDownInterruptedData) isReservationOneTimeActiveSkill = countDownInterruptedData->isReservationOneTimeActiveSkill;
}

void Self::ChangeInterruptedObjectState() {
    // A saved charge waits at first: Event needs its timers, and ResumeActiveSkillState enters it
    // once they are set.
    if (interruptedData && interruptedData->objectState == static_cast<int32_t>(ObjectState::Event)) {
        Wait();
        return;
    }
    EnemyExecActiveSkillBaseController::ChangeInterruptedObjectState();
}

void Self::ResumeActiveSkillState(float execActiveSkillTime) {
    // The every-time sign comes back even when the battle resumes in the enemies' attack; the
    // one-time sign returns just when the charge can go on.
    if (isReservationEveryTimeActiveSkill) CreateActiveSkillSignEffect();
    // Only a battle resumed in the players' shot goes on charging.
    if (isResumeInEnemyAttack) return;
    if (isReservationOneTimeActiveSkill) {
        CreateActiveSkillSignEffect();
    } else if (!isReservationEveryTimeActiveSkill) {
        return;
    }
    InitCountDownAndBlinkMaterial(execActiveSkillTime, kBlinkSteps);
    if (!countDownInterruptedData) return;
    // The new countdown starts at 0, so one update by the saved time restores its rate: 3 s of 10
    // s gives 0.3.
    const float rate = countDownTimer->Update(countDownInterruptedData->activeExecTimer);
    if (countDownInterruptedData->objectState == static_cast<int32_t>(ObjectState::Event)) {
        // The blink step is restored before Event starts the charge, and the effect's scale is set
        // from the same rate after it.
        ResumeInitEvent(rate);
        Event();
        ResumeChargeEffectScale(rate);
    }
}

void Self::ResumeInitEvent(float /*countDownTimerRate*/) {
    // A saved step is held within the present step count. The count itself is allowed, being the
    // step UpdateCountDownTimer reaches at the end.
    state = countDownInterruptedData ? std::clamp(countDownInterruptedData->blinkState, 0, blinkSeparateCount) : 0;
    // Step 2 gives a third of blinkTime. The blink begins afresh, as the record holds no place
    // within it.
    blinkTimer = TimeController(blinkTime / static_cast<float>(state + 1), true, 0.0f);
}

std::string Self::DigestState() const {
    // A capital letter means set: "@ReCx" is a one-time reservation with its skill enabled and not
    // cancelled.
    std::string out = EnemyExecActiveSkillBaseController::DigestState();
    // The countdown and its blink run on each client's own clock during the shot: they stay out.
    out += fmt::format("@{}{}{}{}", isReservationOneTimeActiveSkill ? 'R' : 'r', isReservationEveryTimeActiveSkill ? 'E' : 'e',
                       isEnableActiveSkill ? 'C' : 'c', isActiveSkillCancel ? 'X' : 'x');
    return out;
}

}  // namespace Ovani::Battle
