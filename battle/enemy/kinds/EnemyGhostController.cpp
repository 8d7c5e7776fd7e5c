/*
 * Runs a boss that switches between two bodies, its own mesh and a separate invisible one, and
 * charges a big attack while its own shows. ModeChange hides both bodies and starts a timer, and
 * UpdateObject shows the chosen one when it ends. At the turn's start a shown ghost reserves its
 * charge; InitEvent begins it, UpdateEvent counts it down and fires, and Damage, DeckRandaDamage
 * and Wait weigh the damage taken against a limit that cancels it. Being hittable is derived again
 * from the mesh after each of these steps, because base calls may change it.
 */
#include "battle/enemy/kinds/EnemyGhostController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyGhostInvisibleController.h"
#include "battle/enemy/kinds/SimpleKindBody.h"
#include "data/master/EnemyRecords.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani::Battle {

namespace Body = SimpleKindBody;
using Ghost = EnemyGhostController;

namespace {
constexpr EffectID kModeChangeEffect = static_cast<EffectID>(131);
constexpr EffectID kChargeGlowEffect = static_cast<EffectID>(158);
constexpr EffectID kBallEffect = static_cast<EffectID>(159);
constexpr SoundID kExposeSound = static_cast<SoundID>(50030);
constexpr SoundID kChargeLoopSound = static_cast<SoundID>(50080);
constexpr SoundID kExpandSound = static_cast<SoundID>(50076);
}  // namespace

Ghost::Clips::Clips()
    : damage(Body::MotionHash(kModel, "damage")),
      dead(Body::MotionHash(kModel, "dead")),
      move(Body::MotionHash(kModel, "move")),
      skill(Body::MotionHash(kModel, "skill")),
      wait(Body::MotionHash(kModel, "wait")),
      deadFinish(Body::MotionHash(kModel, "dead_finish")),
      activeStart(Body::MotionHash(kModel, "active_01")),
      activeWait(Body::MotionHash(kModel, "active_02")),
      activeRelease(Body::MotionHash(kModel, "active_03")),
      attack(Body::MotionHash(kModel, "attack")),
      attack02(Body::MotionHash(kModel, "attack_02")) {}

const Ghost::Clips& Ghost::clips() {
    // Built on the first call and shared by all ghosts, so the names are hashed once.
    static const Clips kClips;
    return kClips;
}

Engine::SceneObject* Ghost::BuildTemplate(Engine::Scene& scene) {
    // The clips spelled out by name here must keep the names that Clips hashes, or the states
    // would ask for motions the body does not have.
    Engine::SceneObject* o = Body::Build(scene, "EnemyGhost", kModel,
                                         {Body::kDamage, Body::kDead, Body::kMove, Body::kSkill, Body::kWait, Body::kAttack,
                                          {"dead_finish", 0.5f, false}, {"active_01", 0.5f, false}, {"active_02", 1.0f, true},
                                          {"active_03", 1.0f, false}, {"attack_02", 1.0f, false}});
    Body::AddKind<Ghost>(o);
    return o;
}

Ghost::EnemyGhostController() { blinkSeparateCount = 1; }

Network::Ports::IEffectManager* Ghost::Effects() const {
    return sceneObject() ? sceneObject()->world().Find<Network::Ports::IEffectManager>() : nullptr;
}

// The pointer is kept after the stop, so the next charge can place and play the same effect again.
// OnDestroy is what gives the effects back.
void Ghost::StopEffect(Network::Ports::IEffectItem*& effect) {
    if (effect) effect->Stop();
}

// ----- set-up

bool Ghost::HasBigAttack() const { return CheckActiveSkillInfoInData(kGhostBigAttack); }

// Turns the master data into seconds and life points, so maxlife must be set before. Param2 is in
// milliseconds: 3500 gives 3.5 seconds. Param1 is in thousandths of a percent: 20000 is 20
// percent, which for a maxlife of 5000 gives a limit of 1000. Without Parameter the earlier values
// stay.
void Ghost::SetParameter() {
    if (!Parameter) return;
    activeSkillExecutionTime = static_cast<float>(Parameter->Param2) / 1000.0f;
    // Kept within an int: a large share of a large life would not fit.
    const double limit = static_cast<double>(Parameter->Param1) / 1000.0 / 100.0 * static_cast<double>(maxlife);
    activeSkillCancelWeakDamageLimit = static_cast<int32_t>(std::clamp(limit, 0.0, static_cast<double>(INT32_MAX)));
}

void Ghost::SetUpHidden() {
    // The ghost enters the field hidden.
    if (meshRenderer) meshRenderer->set_enabled(false);
    isHit = false;
    SetParameter();
    isActiveSkillDataInDataList = HasBigAttack();
}

void Ghost::Start() {
    EnemyExecCountDownActiveSkillBaseController::Start();
    // A formation's boss may stand on the field without an appearance of its own.
    if (IsState(ObjectState::Invalid)) SetUpHidden();
}

void Ghost::InitAppear() {
    EnemyExecCountDownActiveSkillBaseController::InitAppear();
    SetUpHidden();
}

void Ghost::NotifyGameStateInitPlay() {
    // One that never appeared waits from the first play on, so that it may act.
    if (IsState(ObjectState::Invalid)) Wait();
    EnemyExecCountDownActiveSkillBaseController::NotifyGameStateInitPlay();
}

void Ghost::ExitAppear() {
    EnemyExecCountDownActiveSkillBaseController::ExitAppear();
    SearchInvisibleGhost();
}

// Takes the first invisible body that has not disappeared as a child and keeps it. It is called
// again from several states and from UpdateObject until one is found, so the two may enter the
// field in either order.
void Ghost::SearchInvisibleGhost() {
    if (invisibleController) return;
    EnemyManager* enemies = Enemies();
    if (!enemies) return;
    for (ObjectBaseController* o : enemies->GetEnemiesByObjectID(ObjectID(EnemyGhostInvisibleController::kObjectId))) {
        if (o->IsState(ObjectState::DisAppear)) continue;
        AddChild(o);
        invisibleController = dynamic_cast<EnemyGhostInvisibleController*>(o);
        return;
    }
}

// ----- visibility

void Ghost::HitLight() {
    // A light that comes between the attack's firing and its hide is accepted even though the body
    // still shows. The flag set here makes the later HideAfterBigAttack do nothing, so the reveal
    // is not undone.
    if (std::exchange(bigAttackHidePending_, false)) {
        bigAttackHideMet_ = true;
        ++reveals;
        ModeChange(false);
        return;
    }
    // Otherwise a light counts only for a ghost that is fully hidden: one that shows, or is in the
    // middle of a change, ignores it.
    if (modeChangeTimer || IsOwnBodyShown()) return;
    ++reveals;
    ModeChange(false);
}

// Uses up both flags, so one early light cancels one hide and no more.
void Ghost::HideAfterBigAttack() {
    bigAttackHidePending_ = false;
    if (std::exchange(bigAttackHideMet_, false)) return;
    ModeChange(true);
}

void Ghost::ModeChange(bool toInvisible) {
    // Without its invisible body the change would leave the ghost half-switched: it is skipped.
    if (!invisibleController) {
        ++skippedChanges;
        Engine::Debug::LogError(fmt::format("EnemyGhostController {}: no invisible body; the visibility change is skipped", guid().ToString()));
        return;
    }
    if (auto* effects = Effects(); effects && !modeChangeEffect) {
        modeChangeEffect = effects->CreateWithParent(kModeChangeEffect, this, Engine::Vector3(), Engine::Vector3(0.0f, 180.0f, 0.0f),
                                                     Engine::Vector3(1.0f, 1.0f, 1.0f), "TransparentFX");
    }
    if (modeChangeEffect) modeChangeEffect->Play();
    PlayOneShotPan(kExposeSound, 1.0f);
    // Neither body shows while the change runs; UpdateObject enables one of them when the timer
    // ends.
    if (meshRenderer) meshRenderer->set_enabled(false);
    invisibleController->SetRendererEnable(false);
    modeChangeToInvisible = toInvisible;
    // A change asked for during another does not restart the wait. Only the direction is replaced,
    // so the last request decides which body appears.
    if (!modeChangeTimer) modeChangeTimer = TimeController(WaitModeChangeViewTime, false, 0.0f);
    isHit = !toInvisible;
}

void Ghost::UpdateObject(float deltaTime) {
    EnemyExecCountDownActiveSkillBaseController::UpdateObject(deltaTime);
    // A dead ghost goes no further, so no timer below can show a body or touch an effect.
    if (life <= 0) {
        isHit = false;
        return;
    }
    if (modeChangeTimer) {
        modeChangeTimer->Update(deltaTime);
        if (modeChangeTimer->IsFinish()) {
            if (modeChangeToInvisible) {
                if (invisibleController) invisibleController->SetRendererEnable(true);
            } else if (meshRenderer) {
                meshRenderer->set_enabled(true);
            }
            modeChangeTimer.reset();
        }
    }
    // Hittable exactly while its own body shows.
    isHit = IsOwnBodyShown();
    // The invisible body is moved along even while it is not drawn, so it is in the right place
    // when a change shows it.
    if (invisibleController) {
        if (auto* t = invisibleController->transformCache()) t->set_position(position());
    } else {
        SearchInvisibleGhost();
    }
    if (activeSkillHideEffectTimer) {
        const float r = activeSkillHideEffectTimer->Update(deltaTime);
        // The glow fades as the opposite of the timer's rate: at 0.25 the scale is 0.75. The
        // effect itself stops only at the end of the fade.
        chargeGlowScale = 1.0f - r;
        if (activeSkillHideEffectTimer->IsFinish()) {
            activeSkillHideEffectTimer.reset();
            StopEffect(appearEffect);
        }
    }
}

// ----- the charge

void Ghost::NotifyGameStateExitPlayerChange() {
    EnemyExecCountDownActiveSkillBaseController::NotifyGameStateExitPlayerChange();
    // Flags left from the last turn would make a new light or hide be taken for part of an old
    // attack.
    bigAttackHidePending_ = bigAttackHideMet_ = false;
    // Only a ghost that shows as the turn starts charges in it.
    if (!IsOwnBodyShown()) {
        isReservationOneTimeActiveSkill = false;
        return;
    }
    isReservationOneTimeActiveSkill = isActiveSkillDataInDataList;
    if (!isReservationOneTimeActiveSkill) return;
    ReservationActiveSkill(activeSkillExecutionTime);
    // The damage count starts from zero with each reserved charge, so hits from earlier turns do
    // not help to cancel it.
    activeSkillCancelTakeWeakDamage = 0;
}

Engine::Vector3 Ghost::ChargeStartPoint() const { return GetLocatorPosition(LocatorType::Attack) + chargeEffectPositionOffset; }

void Ghost::InitEvent() {
    Body::Play(*this, clips().activeStart);
    // Wait enters this event again while a charge is on. Only the clip starts over then; going
    // further would reset the glow and let the ball be shown a second time.
    if (isEnableActiveSkill) return;
    isEnableActiveSkill = true;
    SetEnemyFlags(EnemyFlags::RandaNoDamageMotion);
    StartChargeLoopSound(kChargeLoopSound);
    PlayOneShotPan(kExpandSound, 1.0f);
    if (auto* t = transformCache()) {
        // Kept for ExitEvent and ExitAttack, which turn the ghost back from the front-facing pose.
        backupRotation = t->localRotation();
        t->set_localRotation(Engine::Quaternion::Euler(defaultFrontRotation));
    }
    createBallEffect = false;
    chargeGlowScale = 0.0f;
    if (appearEffect) {
        appearEffect->SetPosition(ChargeStartPoint());
        appearEffect->Play();
    } else if (auto* effects = Effects()) {
        appearEffect = effects->Create(kChargeGlowEffect, ChargeStartPoint(), Engine::Vector3(0.0f, 180.0f, 0.0f), Engine::Vector3(),
                                       "TransparentFX");
    }
}

// The flag set here keeps the ball to one showing per charge; InitEvent clears it for the next.
void Ghost::ShowBall() {
    createBallEffect = true;
    ballPosition = GetLocatorPosition(LocatorType::Attack);
    if (moveBallEffect) {
        moveBallEffect->SetPosition(ballPosition);
        moveBallEffect->Play();
    } else if (auto* effects = Effects()) {
        moveBallEffect = effects->Create(kBallEffect, ballPosition, Engine::Vector3(0.0f, 180.0f, 0.0f), Engine::Vector3(1.0f, 1.0f, 1.0f),
                                         "TransparentFX");
    }
}

void Ghost::UpdateEvent(float deltaTime) {
    // Happens once per start clip: afterwards the current hash is the waiting clip's.
    if (!Body::IsPlaying(*this) && Body::CurrentHash(*this) == clips().activeStart) Body::Play(*this, clips().activeWait);
    // Returning on a finished timer also keeps the attack from being fired again on later frames.
    if (!IsUpdateActiveSkillExecTimer() || IsCountDouwnTimerFinish()) return;
    const float r = UpdateCountDownTimer(deltaTime);
    // The ball appears when less than a second of the charge is left. With 3.5 seconds in all, a
    // rate of 0.5 leaves 1.75 and shows nothing, while 0.75 leaves 0.875 and shows it.
    if (activeSkillExecutionTime - r * activeSkillExecutionTime < 1.0f && !createBallEffect) ShowBall();
    chargeGlowScale = r;
    if (IsCountDouwnTimerFinish()) ActuateActiveSkill(kGhostBigAttack);
}

void Ghost::ExitEvent() {
    EnemyExecCountDownActiveSkillBaseController::ExitEvent();
    if (auto* t = transformCache()) t->set_localRotation(backupRotation);
}

void Ghost::Damage(int32_t damage, const Engine::Vector3& force, bool /*isChangeDamage*/, bool isChangeDead) {
    // Read before the base call, which may change the state, so the hit is judged by the charge it
    // landed on.
    const bool counts = IsChargeRunning();
    EnemyBaseController::Damage(damage, force, TakesDamageReaction(true), isChangeDead);
    // A hit (a skill's, which reaches it hidden too) leaves it as hittable as its body shows.
    isHit = life > 0 && IsOwnBodyShown();
    if (!counts || life <= 0) return;
    activeSkillCancelTakeWeakDamage += damage;
    // Reaching the limit is enough: with a limit of 1000, hits of 600 and 400 cancel the charge. A
    // killing hit returns above and never gets here.
    if (activeSkillCancelTakeWeakDamage >= activeSkillCancelWeakDamageLimit) EndActiveSkill();
}

void Ghost::DeckRandaDamage(int32_t damage, InGameDamageCondition condition, bool isKill) {
    // Multi-hits add up; whether they cancel is decided as the ghost waits again.
    if (isEnableActiveSkill) activeSkillCancelTakeWeakDamage += damage;
    EnemyExecCountDownActiveSkillBaseController::DeckRandaDamage(damage, condition, isKill);
    isHit = life > 0 && IsOwnBodyShown();
}

void Ghost::Wait() {
    if (IsState(ObjectState::Dead) || IsState(ObjectState::DisAppear)) return;
    // Without a charge this is a plain wait. With one, damage below the limit sends the ghost back
    // into the event to go on charging, and damage at or above it ends the charge.
    if (!isEnableActiveSkill) {
        EnemyExecCountDownActiveSkillBaseController::Wait();
    } else if (activeSkillCancelTakeWeakDamage < activeSkillCancelWeakDamageLimit) {
        Event();
    } else {
        EndActiveSkill();
    }
    // The base's wait makes any enemy hittable: the ghost is so only while its body shows.
    isHit = IsOwnBodyShown();
}

void Ghost::EndActiveSkill() {
    ++cancels;
    ClearEnemyFlags(EnemyFlags::RandaNoDamageMotion);
    // Must be cleared before the Wait below: with the flag still set and the limit reached, Wait
    // would call this method again without end.
    isEnableActiveSkill = false;
    HideActiveSkillAnyEffect();
    SetBlinkMaterialColor(1.0f);
    EndCountDownTimer();
    // Hides the mesh before Wait derives whether the ghost can be hit. If the change is skipped
    // for want of an invisible body, the ghost stays shown and hittable.
    ModeChange(true);
    Wait();
    StopEffect(appearEffect);
    StopEffect(moveBallEffect);
    HideActiveSkillSignEffect();
}

void Ghost::ExecActiveSkillResetParam() {
    SetBlinkMaterialColor(1.0f);
    EnemyExecCountDownActiveSkillBaseController::ExecActiveSkillResetParam();
    isEnableActiveSkill = false;
    // Called as the turn action fires the big attack, on every client.
    bigAttackHidePending_ = true;
    bigAttackHideMet_ = false;
}

void Ghost::HideActiveSkillAnyEffect() {
    EnemyExecCountDownActiveSkillBaseController::HideActiveSkillAnyEffect();
    StopEffect(moveBallEffect);
    // Starts the fade of the glow that UpdateObject carries out.
    activeSkillHideEffectTimer = TimeController(activeSkillEffectHideTime, false, 0.0f);
}

void Ghost::ResumeChargeEffectScale(float rate) {
    chargeGlowScale = rate;
    // The same one-second rule as in UpdateEvent, so a charge resumed near its end has its ball at
    // once: 4 seconds at a rate of 0.8 leave 0.8.
    if (activeSkillExecutionTime - rate * activeSkillExecutionTime < 1.0f && !createBallEffect) ShowBall();
}

// ----- what the big attack asks

void Ghost::EndAppearEffect() { StopEffect(appearEffect); }

// Places the ball on the straight line from the charge point to the explosion point. From (0, 1,
// 4) to (0, 0, -6), a rate of 0.5 gives (0, 0.5, -1). Rates outside 0 to 1 are held at the ends,
// and ballPosition is kept up to date even without an effect.
void Ghost::MoveBallEffect(float rate) {
    const float t = std::clamp(rate, 0.0f, 1.0f);
    const Engine::Vector3 from = ChargeStartPoint();
    ballPosition = from + (explosionPosition - from) * t;
    if (moveBallEffect) moveBallEffect->SetPosition(ballPosition);
}

void Ghost::EndBallEffect() { StopEffect(moveBallEffect); }

// ----- states

void Ghost::InitWait() {
    CharacterBaseController::InitWait();
    Body::Play(*this, clips().wait, blendTime);
    SearchInvisibleGhost();
    // The invisible body is put into the same state, so that it acts in step with the ghost;
    // moving and turn attacks pass theirs on too.
    if (invisibleController) invisibleController->StateChange(ObjectState::Wait);
}

void Ghost::InitMove() {
    CharacterBaseController::InitMove();
    Body::Play(*this, clips().move);
    SearchInvisibleGhost();
    if (invisibleController) invisibleController->StateChange(ObjectState::Move);
}

void Ghost::InitAttack() {
    EnemyBaseController::InitAttack();
    Body::Play(*this, clips().activeRelease);
}

void Ghost::ExitAttack() {
    EnemyExecCountDownActiveSkillBaseController::ExitAttack();
    if (auto* t = transformCache()) t->set_localRotation(backupRotation);
}

void Ghost::InitDamage() {
    EnemyExecCountDownActiveSkillBaseController::InitDamage();
    // The base call may already have led to another state, whose clip must not be replaced.
    if (IsState(ObjectState::Damage)) Body::Play(*this, clips().damage, blendTime);
}

void Ghost::InitDead() {
    StopEffect(moveBallEffect);
    StopEffect(appearEffect);
    EnemyExecCountDownActiveSkillBaseController::InitDead();
    Body::Play(*this, clips().dead, blendTime);
    isHit = false;
    // A change still in flight is dropped, so it cannot show a body after the death.
    modeChangeTimer.reset();
    bigAttackHidePending_ = bigAttackHideMet_ = false;
}

void Ghost::InitTurnAttack() {
    // Set ahead of the base call, so that the base starts the attack with this length.
    turnAttackTime = 1.5f;
    EnemyExecCountDownActiveSkillBaseController::InitTurnAttack();
    if (invisibleController) invisibleController->StateChange(ObjectState::TurnAttack);
    if (IsDeckHPAttack()) {
        Body::Play(*this, IsStrongAttack() ? clips().attack02 : clips().attack);
    } else {
        Body::Play(*this, clips().skill);
    }
}

void Ghost::OnDestroy() {
    // Done before the base's OnDestroy, since the effect manager is reached through the scene
    // object. The pointers are cleared so that nothing plays a destroyed effect.
    if (auto* effects = Effects()) {
        for (auto** e : {&modeChangeEffect, &appearEffect, &moveBallEffect}) {
            if (*e) effects->Destroy(*e, true, false);
            *e = nullptr;
        }
    }
    EnemyExecCountDownActiveSkillBaseController::OnDestroy();
}

// ----- the digest and the suspend record

std::string Ghost::DigestState() const {
    // Visibility, its change in flight and the charge's damage follow the room's events and hits.
    return EnemyExecCountDownActiveSkillBaseController::DigestState() +
           fmt::format("|ghost!{}{}{},{},{}", IsOwnBodyShown() ? 'V' : 'v', modeChangeTimer ? 'M' : 'm', modeChangeToInvisible ? 'I' : 'i',
                       activeSkillCancelTakeWeakDamage, activeSkillCancelWeakDamageLimit);
}

void Ghost::FillKindRecord(GhostInterruptedData& record) {
    // Neither body shows during a change, so a ghost saved in the middle of a reveal is recorded
    // as hidden.
    record.isVisible = IsOwnBodyShown();
}

void Ghost::SetInterruptedData() {
    EnemyExecCountDownActiveSkillBaseController::SetInterruptedData();
    SetParameter();
    // With no record the ghost comes back hidden. The next UpdateObject sets whether it can be hit
    // from this mesh state.
    if (meshRenderer) meshRenderer->set_enabled(kindRecord && kindRecord->isVisible);
}

void Ghost::NotifyFinishedEnemyPositionManagerAdd() {
    EnemyExecCountDownActiveSkillBaseController::NotifyFinishedEnemyPositionManagerAdd();
    isActiveSkillDataInDataList = HasBigAttack();
    // Relies on the charge time that SetParameter worked out earlier.
    ResumeActiveSkillState(activeSkillExecutionTime);
}

}  // namespace Ovani::Battle
