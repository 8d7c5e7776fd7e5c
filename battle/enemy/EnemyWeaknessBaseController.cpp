/*
 * Turns the enemy's row into two life thresholds and carries one skill from reservation to shot.
 * SetUpThresholds reads the row, the end of a player change compares life with the thresholds and
 * reserves a skill, and the event state runs the countdown until it fires or is cancelled. A
 * threshold rate of 0 means spent, and the reservation check, the reset after a skill and the
 * suspend record all rely on that. Body hits and weak-point hits leave separate marks, which
 * InitDamage reads and clears to pick the reaction. The charge's effects are ended from several
 * places, so their pointers may be null at nearly every step.
 */
#include "battle/enemy/EnemyWeaknessBaseController.h"

#include <fmt/format.h>

#include <cmath>
#include <exception>

#include "battle/enemy/EnemyKindRecords.h"
#include "battle/field/ObjectManager.h"
#include "data/master/EnemyRecords.h"
#include "data/master/MasterDataManager.h"
#include "engine/anim/SimpleAnimator.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "battle/field/InterruptedRecordsJson.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani::Battle {

namespace {

// Drops the fraction toward zero, so 151.5 becomes 151.
int32_t Truncate(float value) { return static_cast<int32_t>(value); }

}  // namespace

// Looked up on every call; null without a scene object or a registered manager, which callers
// check before creating anything.
Network::Ports::IEffectManager* EnemyWeaknessBaseController::Effects() const {
    return sceneObject() ? sceneObject()->world().Find<Network::Ports::IEffectManager>() : nullptr;
}

// Rates are stored in thousandths of a percent of life lost: a Param2 of 25000 gives 1 - 0.25 =
// 0.75 of maxlife. Param5 scales the same way, so 25000 with a maxlife of 20000 makes a cancel
// limit of 5000. Without a row the old values stay and isParameterSet_ is not raised, so
// UpdateObject can try again later.
void EnemyWeaknessBaseController::SetParameter() {
    moveType = MoveType::None;
    activeSkillCancelTakeWeakDamage = 0;
    if (!Parameter) return;
    isParameterSet_ = true;
    const Master::EnemyParameter& p = *Parameter;
    weakDamageRate = static_cast<float>(p.Param1) / 1000.0f;
    activeSkillTriggerHPRate1 = 1.0f - static_cast<float>(p.Param2) / 1000.0f / 100.0f;
    activeSkillTriggerHPRate2 = 1.0f - static_cast<float>(p.Param3) / 1000.0f / 100.0f;
    activeSkillExecutionTime = static_cast<float>(p.Param4) / 1000.0f;
    // Taken from maxlife as it stands now; a later change of maxlife does not move the limit.
    activeSkillCancelWeakDamageLimit = Truncate(static_cast<float>(p.Param5) / 1000.0f / 100.0f * static_cast<float>(maxlife));
}

// ----- appearance and reservation

void EnemyWeaknessBaseController::InitAppear() {
    EnemyExecCountDownActiveSkillBaseController::InitAppear();
    SetUpThresholds();
}

// Running this again reads both rates afresh and so re-arms a spent threshold, besides adding
// markers again; that is why UpdateObject asks isParameterSet_ first.
void EnemyWeaknessBaseController::SetUpThresholds() {
    SetParameter();
    const int32_t p2 = Parameter ? Parameter->Param2 : 0, p3 = Parameter ? Parameter->Param3 : 0;
    // The gauge takes a whole percentage of life left: 25000 / 1000 = 25, so the marker goes at
    // 75.
    firstMarker = AddLifeGaugeRateMarker(100 - p2 / 1000);
    secondMarker = AddLifeGaugeRateMarker(100 - p3 / 1000);
}

void EnemyWeaknessBaseController::ExitAppear() {
    EnemyExecCountDownActiveSkillBaseController::ExitAppear();
    // NotifyFinishedCreateObject calls this too, so an override can run more than once for the
    // same enemy.
    InitializeChildObjects();
}

void EnemyWeaknessBaseController::NotifyGameStateExitPlayerChange() {
    EnemyExecCountDownActiveSkillBaseController::NotifyGameStateExitPlayerChange();
    int32_t index = 0;
    // The deeper threshold first: passing both at once reserves one skill, of index 2.
    if (activeSkillTriggerHPRate2 > 0.0f && Truncate(activeSkillTriggerHPRate2 * static_cast<float>(maxlife)) >= life) {
        isReservationOneTimeActiveSkill = true;
        index = 2;
    } else if (activeSkillTriggerHPRate1 > 0.0f && Truncate(activeSkillTriggerHPRate1 * static_cast<float>(maxlife)) >= life) {
        isReservationOneTimeActiveSkill = true;
        index = 1;
    }
    if (!isReservationOneTimeActiveSkill) return;
    targetMarkerIndex = index;
    useActiveSkillInfoIndex = -1;
    if (activeAttackInfos) {
        const auto* master = Master::MasterDataManager::Instance();
        for (size_t i = 0; i < activeAttackInfos->size(); ++i) {
            const auto skill = master ? master->GetEnemyTurnSkill((*activeAttackInfos)[i].EnemySkillTableID) : nullptr;
            // A Param1 of 0 fits either threshold, any other value only its own index; the first
            // match in list order wins.
            if (skill && (skill->Param1 == 0 || skill->Param1 == index)) {
                useActiveSkillInfoIndex = static_cast<int32_t>(i);
                break;
            }
        }
    }
    // With no matching skill the reservation is dropped, but the threshold is not spent, so the
    // next player change tries again.
    isReservationOneTimeActiveSkill = useActiveSkillInfoIndex >= 0;
    if (!isReservationOneTimeActiveSkill) return;
    ReservationActiveSkill(activeSkillExecutionTime);
    // The cancel count starts from zero with the reservation, so earlier weak-point hits do not
    // count against this charge.
    activeSkillCancelTakeWeakDamage = 0;
}

void EnemyWeaknessBaseController::NotifyGameStateInitEnemyActiveSkillTriggerSign() {
    EnemyExecCountDownActiveSkillBaseController::NotifyGameStateInitEnemyActiveSkillTriggerSign();
    if (!isReservationOneTimeActiveSkill) return;
    if (targetMarkerIndex == 1) {
        StartAnimationLifeGaugeRateMarker(firstMarker, false, true);
    } else if (targetMarkerIndex == 2) {
        StartAnimationLifeGaugeRateMarker(secondMarker, false, true);
        // Reaching the second threshold spends the first as well, so both markers animate.
        StartAnimationLifeGaugeRateMarker(firstMarker, false, false);
    }
}

// ----- the charge

void EnemyWeaknessBaseController::Wait() {
    // A dead or leaving enemy must not be pulled back into waiting or charging.
    if (IsState(ObjectState::Dead) || IsState(ObjectState::DisAppear)) return;
    isHit = true;
    // A charging boss goes back to its charge after a damage reaction.
    if (isEnableActiveSkill) {
        Event();
    } else {
        EnemyExecCountDownActiveSkillBaseController::Wait();
    }
}

Engine::Vector3 EnemyWeaknessBaseController::GetActiveSkillMuzzlePosition() const {
    return GetLocatorPosition(LocatorType::Attack) + activeSkillShotOffsetPosition;
}

void EnemyWeaknessBaseController::InitEvent() {
    // Keeps a running charge when the event state is entered again; starting over would set the
    // muzzle effect back to nothing and forget that the shot effect was shown.
    if (isEnableActiveSkill) return;
    isEnableActiveSkill = true;
    // A shrink left from the last charge would otherwise go on in UpdateObject and end the muzzle
    // effect in the middle of this one.
    activeSkillHideEffectTimer.reset();
    StartActiveSkillWaitSound();
    // While this flag is set, PlayWeakDamageAnimation does nothing.
    SetEnemyFlags(EnemyFlags::RandaNoDamageMotion);
    if (auto* t = transformCache()) {
        // Saved before turning to the front; ExitEvent and ExitAttack write it back.
        backupRotation = t->localRotation();
        t->set_localRotation(Engine::Quaternion::Euler(defaultFrontRotation));
    }
    createActiveSkillEffect = false;
    activeSkillMuzzleScale = 0.0f;
    if (activeSkillMuzzleEffect) {
        // Still shrinking from the last charge: it grows again from nothing where it is now.
        activeSkillMuzzleEffect->SetActive(true);
        activeSkillMuzzleEffect->SetPosition(GetActiveSkillMuzzlePosition());
        activeSkillMuzzleEffect->Play();
        SetMuzzleScale(0.0f);
        return;
    }
    // An effect id of 0 means the kind has no such effect; the pointer then stays null.
    if (auto* effects = Effects(); effects && GetActiveSkillMuzzleEffectID() != static_cast<EffectID>(0)) {
        activeSkillMuzzleEffect = effects->Create(GetActiveSkillMuzzleEffectID(), GetActiveSkillMuzzlePosition(),
                                                  Engine::Vector3(0.0f, 180.0f, 0.0f), Engine::Vector3(), "TransparentFX");
    }
}

void EnemyWeaknessBaseController::SetMuzzleScale(float scale) {
    activeSkillMuzzleScale = scale;
    if (activeSkillMuzzleEffect) activeSkillMuzzleEffect->SetLocalScale(Engine::Vector3(scale, scale, scale));
}

void EnemyWeaknessBaseController::ShowActiveSkillBulletEffect() {
    // Set before the checks below, so UpdateEvent asks once per charge even when no effect can be
    // made.
    createActiveSkillEffect = true;
    activeSkillBulletPosition = GetActiveSkillMuzzlePosition();
    if (activeSkillBulletEffect) return;
    if (auto* effects = Effects(); effects && GetActiveSkillBulletEffectID() != static_cast<EffectID>(0)) {
        activeSkillBulletEffect = effects->Create(GetActiveSkillBulletEffectID(), activeSkillBulletPosition,
                                                  Engine::Vector3(0.0f, 180.0f, 0.0f), Engine::Vector3(1.0f, 1.0f, 1.0f), "TransparentFX");
    }
}

void EnemyWeaknessBaseController::UpdateEvent(float deltaTime) {
    if (isActiveSkillCancel) {
        // The cancel motion plays out first.
        const Engine::SimpleAnimator* animator = simpleAnimator();
        // Without an animator there is nothing to wait for, and the cancel ends at once.
        if (animator && animator->IsPlaying(0)) return;
        EndCancelMotion();
        return;
    }
    if (IsUpdateActiveSkillExecTimer() && !IsCountDouwnTimerFinish()) {
        const float rate = UpdateCountDownTimer(deltaTime);
        // The rate is the part of the countdown already run: with 4 seconds in all, 0.75 leaves
        // exactly 1 second and shows nothing yet, 0.8 leaves 0.8 and shows the shot effect. A
        // countdown shorter than a second shows it on its first update.
        if (activeSkillExecutionTime * (1.0f - rate) < 1.0f && !createActiveSkillEffect) ShowActiveSkillBulletEffect();
        SetMuzzleScale(rate);
        // Asked again because this very update may have finished the timer; the outer check then
        // keeps a finished timer from firing again.
        if (IsCountDouwnTimerFinish()) ExecActiveSkill();
    }
}

void EnemyWeaknessBaseController::ExitEvent() {
    if (auto* t = transformCache()) t->set_localRotation(backupRotation);
}

void EnemyWeaknessBaseController::ExitAttack() {
    EnemyExecCountDownActiveSkillBaseController::ExitAttack();
    if (auto* t = transformCache()) t->set_localRotation(backupRotation);
}

void EnemyWeaknessBaseController::ExecActiveSkillResetParam() {
    SetBlinkMaterialColor(1.0f);
    if (isReservationOneTimeActiveSkill) {
        if (targetMarkerIndex == 2) {
            // Life under the second threshold is normally under the first too, so leaving the
            // first armed would reserve another skill at the next player change.
            activeSkillTriggerHPRate1 = activeSkillTriggerHPRate2 = 0.0f;
        } else if (targetMarkerIndex == 1) {
            activeSkillTriggerHPRate1 = 0.0f;
        }
    }
    EnemyExecCountDownActiveSkillBaseController::ExecActiveSkillResetParam();
    // Lets InitEvent start a new charge, and lets Wait go to the ordinary waiting state again.
    isEnableActiveSkill = false;
}

// ----- effects

void EnemyWeaknessBaseController::HideActiveSkillAnyEffect() {
    EnemyExecCountDownActiveSkillBaseController::HideActiveSkillAnyEffect();
    EndActiveSkillBulletEffect();
    // The shot effect goes at once, but the muzzle effect shrinks over activeSkillEffectHideTime,
    // driven by UpdateObject.
    activeSkillHideEffectTimer = TimeController(activeSkillEffectHideTime, false, 0.0f);
}

void EnemyWeaknessBaseController::UpdateObject(float deltaTime) {
    EnemyExecCountDownActiveSkillBaseController::UpdateObject(deltaTime);
    // A formation boss may stand on the field without an appearance of its own: its thresholds
    // come from its row all the same.
    if (!isParameterSet_ && Parameter) SetUpThresholds();
    if (!activeSkillHideEffectTimer) return;
    const float rate = activeSkillHideEffectTimer->Update(deltaTime);
    // Runs the scale backwards: a rate of 0.75 leaves a scale of 0.25.
    SetMuzzleScale(1.0f - rate);
    if (activeSkillHideEffectTimer->IsFinish()) {
        activeSkillHideEffectTimer.reset();
        EndActiveSkillMuzzleEffect();
    }
}

void EnemyWeaknessBaseController::MoveActiveSkillBulletEffect(float moveRate) {
    const Engine::Vector3 from = GetActiveSkillMuzzlePosition();
    activeSkillBulletPosition = from + (activeSkillRandingPosition - from) * moveRate;
    if (activeSkillBulletEffect) activeSkillBulletEffect->SetPosition(activeSkillBulletPosition);
}

// May be called repeatedly: once the pointer is cleared, a second call stops nothing.
void EnemyWeaknessBaseController::EndActiveSkillMuzzleEffect() {
    if (activeSkillMuzzleEffect) activeSkillMuzzleEffect->Stop();
    activeSkillMuzzleEffect = nullptr;
    activeSkillMuzzleScale = 0.0f;
}

void EnemyWeaknessBaseController::EndActiveSkillBulletEffect() {
    if (activeSkillBulletEffect) activeSkillBulletEffect->Stop();
    activeSkillBulletEffect = nullptr;
}

// The performance hides the charge's effects; they come back as they stand when it ends.
void EnemyWeaknessBaseController::SetChargeEffectsAlpha(float alpha) {
    if (activeSkillMuzzleEffect) activeSkillMuzzleEffect->SetAlpha(alpha);
    if (activeSkillBulletEffect) activeSkillBulletEffect->SetAlpha(alpha);
}

void EnemyWeaknessBaseController::NotifyGameStateInitUnionVorchPerformance() {
    EnemyExecCountDownActiveSkillBaseController::NotifyGameStateInitUnionVorchPerformance();
    SetChargeEffectsAlpha(0.0f);
}

void EnemyWeaknessBaseController::NotifyGameStateExitUnionVorchPerformance() {
    EnemyExecCountDownActiveSkillBaseController::NotifyGameStateExitUnionVorchPerformance();
    SetChargeEffectsAlpha(1.0f);
}

void EnemyWeaknessBaseController::OnDestroy() {
    EndActiveSkillMuzzleEffect();
    EndActiveSkillBulletEffect();
    EnemyExecCountDownActiveSkillBaseController::OnDestroy();
}

// ----- damage routing

void EnemyWeaknessBaseController::Damage(int32_t damage, const Engine::Vector3& force, bool /*isChangeDamage*/, bool isChangeDead) {
    // Marks a body hit for InitDamage, so the reaction flashes even if a weak-point hit came with
    // it. The caller's isChangeDamage is not used.
    isNormalDamage = true;
    // A charging boss never enters the damage state from a body hit.
    EnemyExecCountDownActiveSkillBaseController::Damage(damage, force, TakesDamageReaction(true), isChangeDead);
}

void EnemyWeaknessBaseController::PlayActiveSkillCancelAnimation() {
    if (auto* animator = simpleAnimator(); animator && GetActiveSkillCancelAnimeNameHash() != 0 &&
                                           animator->IsExist(GetActiveSkillCancelAnimeNameHash())) {
        animator->Play(0, GetActiveSkillCancelAnimeNameHash(), 0.0f);
    }
}

void EnemyWeaknessBaseController::WeakDamage(int32_t damage, const Engine::Vector3& addForce, bool isChangeState) {
    const bool changes = TakesDamageReaction(isChangeState);
    // A reaction kept for later needs the marks as well, since InitDamage reads them only when the
    // damage state starts.
    if (changes || (isChangeState && HasKeptReaction())) {
        isWeakDamage = true;
        damageFlashTimerReset = true;
    }
    // Scaled before counting, so the cancel limit is measured in damage dealt: a rate of 1.5 turns
    // 101 into 151.
    const int32_t scaled = Truncate(weakDamageRate * static_cast<float>(damage));
    if (CountWeakHitTowardCancel(activeSkillCancelTakeWeakDamage, activeSkillCancelWeakDamageLimit, scaled, false)) {
        PlayActiveSkillCancelAnimation();
    }
    // Goes straight to EnemyBaseController, past this class's own Damage, which would mark the hit
    // as a body hit and bring back the flash.
    EnemyBaseController::Damage(scaled, addForce, changes, true);
}

void EnemyWeaknessBaseController::WeakRandaDamage(int32_t damage, InGameDamageCondition damageCondition, bool isKill) {
    const int32_t scaled = Truncate(weakDamageRate * static_cast<float>(damage));
    // Adds to the same count and limit as WeakDamage, with the amount scaled the same way.
    CountWeakHitTowardCancel(activeSkillCancelTakeWeakDamage, activeSkillCancelWeakDamageLimit, scaled, true);
    EnemyBaseController::DeckRandaDamage(scaled, damageCondition, isKill);
}

void EnemyWeaknessBaseController::PlayWeakDamageAnimation() {
    if (IsEnemyFlags(EnemyFlags::RandaNoDamageMotion)) return;
    PlayAnimation(GetWeakDamageAnimeNameHash());
}

void EnemyWeaknessBaseController::InitDamageColor(float duration) {
    if (suppressDamageFlash_) return;
    EnemyExecCountDownActiveSkillBaseController::InitDamageColor(duration);
}

void EnemyWeaknessBaseController::InitDamage() {
    // A weak-point hit that starts the damage state does not flash.
    suppressDamageFlash_ = damageFlashTimerReset && !isNormalDamage;
    EnemyExecCountDownActiveSkillBaseController::InitDamage();
    suppressDamageFlash_ = false;
    PlayDamageAnimation(isWeakDamage);
    damageTime = isWeakDamage ? weakDamageAnimationTime : normalDamageAnimationTime;
    // Cleared last, after the animation and its length have been chosen from them, so the next
    // reaction starts without old marks.
    isWeakDamage = damageFlashTimerReset = isNormalDamage = false;
}

// ----- moving

void EnemyWeaknessBaseController::CheckMoveMotion() {
    // A move of at most 1 unit with a change of facing is a turn; the same distance without one
    // still counts as a move.
    const bool turnOnly = Engine::Vector3::Distance(move.startMovePosition, move.endMovePosition) <= 1.0f &&
                          !(move.startMoveRotation.eulerAngles() == move.endMoveRotation.eulerAngles());
    moveType = turnOnly ? MoveType::Turn : MoveType::Move;
    const int32_t hash = turnOnly ? GetTurningAnimeNameHash() : GetMoveAnimeNameHash();
    const Engine::SimpleAnimator* animator = simpleAnimator();
    // Leaves a matching animation running instead of starting it over.
    if (animator && animator->AnimationNameHash(0) != hash) PlayAnimation(hash);
}

void EnemyWeaknessBaseController::SetMoveParam() {
    EnemyExecCountDownActiveSkillBaseController::SetMoveParam();
    CheckMoveMotion();
}

void EnemyWeaknessBaseController::InitMove() {
    EnemyExecCountDownActiveSkillBaseController::InitMove();
    // Plays what CheckMoveMotion chose in SetMoveParam; with MoveType::None neither line plays
    // anything.
    if (moveType == MoveType::Turn) PlayAnimation(GetTurningAnimeNameHash());
    if (moveType == MoveType::Move) PlayAnimation(GetMoveAnimeNameHash());
}

// ----- the suspend record

void EnemyWeaknessBaseController::FillKindRecord(WeaknessBaseInterruptedData& record) {
    record.isUsedFirstMarker = activeSkillTriggerHPRate1 == 0.0f;
    record.isUsedSecondMerker = activeSkillTriggerHPRate2 == 0.0f;
    // A reserved skill's threshold is not yet 0, so it is recorded as used here, together with the
    // skill to resume.
    if (isReservationOneTimeActiveSkill) {
        record.useActiveSkillInfoIndex = useActiveSkillInfoIndex;
        record.isUsedSecondMerker = targetMarkerIndex == 2 || activeSkillTriggerHPRate2 == 0.0f;
        // Must follow the line above, whose result it reads: a target index of 2 marks both as
        // used.
        record.isUsedFirstMarker = activeSkillTriggerHPRate1 == 0.0f || targetMarkerIndex == 1 || record.isUsedSecondMerker;
    }
}

void EnemyWeaknessBaseController::SetInterruptedData() {
    EnemyExecCountDownActiveSkillBaseController::SetInterruptedData();
    // Fills both rates from the row again and sets moveType to None; spent thresholds are cleared
    // later, in NotifyFinishedEnemyPositionManagerAdd.
    SetParameter();
    if (kindRecord) useActiveSkillInfoIndex = kindRecord->useActiveSkillInfoIndex;
}

void EnemyWeaknessBaseController::ChangeInterruptedObjectState() {
    EnemyExecCountDownActiveSkillBaseController::ChangeInterruptedObjectState();
    // SetParameter has reset moveType, so an enemy resumed in mid-move needs its motion chosen
    // again.
    if (IsState(ObjectState::Move)) CheckMoveMotion();
}

void EnemyWeaknessBaseController::NotifyFinishedEnemyPositionManagerAdd() {
    EnemyExecCountDownActiveSkillBaseController::NotifyFinishedEnemyPositionManagerAdd();
    const int32_t p2 = Parameter ? Parameter->Param2 : 0, p3 = Parameter ? Parameter->Param3 : 0;
    firstMarker = AddLifeGaugeRateMarker(100 - p2 / 1000);
    secondMarker = AddLifeGaugeRateMarker(100 - p3 / 1000);
    if (kindRecord && kindRecord->isUsedFirstMarker) {
        // The row's rate was read again on resuming; without this a used threshold would reserve
        // its skill a second time.
        activeSkillTriggerHPRate1 = 0.0f;
        StartAnimationLifeGaugeRateMarker(firstMarker, false, false);
    }
    if (kindRecord && kindRecord->isUsedSecondMerker) {
        activeSkillTriggerHPRate2 = 0.0f;
        StartAnimationLifeGaugeRateMarker(secondMarker, false, false);
    }
    // Comes after the used thresholds are cleared, so the charge resumes with them already spent.
    ResumeActiveSkillState(activeSkillExecutionTime);
}

void EnemyWeaknessBaseController::ResumeChargeEffectScale(float countDownTimerRate) {
    SetMuzzleScale(countDownTimerRate);
    // The same last-second rule as UpdateEvent, so a charge resumed near its end shows its shot
    // effect at once.
    if (activeSkillExecutionTime * (1.0f - countDownTimerRate) < 1.0f && !createActiveSkillEffect) ShowActiveSkillBulletEffect();
}

// Appends the charge's counters to the base text, such as w120/5000i0m1 for 120 of 5000 weak
// damage, skill 0 and marker 1.
std::string EnemyWeaknessBaseController::DigestState() const {
    return EnemyExecCountDownActiveSkillBaseController::DigestState() +
           fmt::format("w{}/{}i{}m{}", activeSkillCancelTakeWeakDamage, activeSkillCancelWeakDamageLimit, useActiveSkillInfoIndex,
                       targetMarkerIndex);
}

}  // namespace Ovani::Battle
