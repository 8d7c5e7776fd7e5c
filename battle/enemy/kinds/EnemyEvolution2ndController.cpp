/*
 * Runs the second form of the evolving boss, which shares its life, place and waiting with the
 * first. Once shown, it reserves its big attack at each player change: Wait leads into the Event
 * state, where the countdown runs until the skill is sent or enough weak-point damage cancels it.
 * Normal and weak-point hits take separate paths but both end by copying life to the first form.
 * UpdateObject keeps the first form, the weak point and the shields in step with this form's
 * transform, so the swap of forms happens in one place.
 */
#include "battle/enemy/kinds/EnemyEvolution2ndController.h"

#include <fmt/format.h>

#include <algorithm>

#include "battle/enemy/EnemyFlags.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyEvolution1stController.h"
#include "battle/enemy/kinds/EnemyEvolutionParts.h"
#include "battle/enemy/kinds/SimpleKindBody.h"
#include "data/master/EnemyRecords.h"
#include "engine/anim/SimpleAnimator.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani::Battle {

namespace Body = SimpleKindBody;
using Second = EnemyEvolution2ndController;

Second::Clips::Clips()
    : damage(Body::MotionHash(kModel, "damage")),
      dead(Body::MotionHash(kModel, "dead")),
      deadFinish(Body::MotionHash(kModel, "dead_finish")),
      move(Body::MotionHash(kModel, "move")),
      wait(Body::MotionHash(kModel, "wait")),
      active01(Body::MotionHash(kModel, "active01")),
      active02(Body::MotionHash(kModel, "active02")),
      active03(Body::MotionHash(kModel, "active03")),
      skill(Body::MotionHash(kModel, "skill")),
      attack(Body::MotionHash(kModel, "attack")),
      attack02(Body::MotionHash(kModel, "attack_02")),
      weakDamage(Body::MotionHash(kModel, "back_bigdamage")),
      activeWait(Body::MotionHash(kModel, "active04")) {}

const Second::Clips& Second::clips() {
    // A local static is built at the first call, so MotionHash is not run during program start-up.
    static const Clips kClips;
    return kClips;
}

Engine::SceneObject* Second::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = Body::Build(scene, "EnemyEvolution2nd", kModel,
                                         {Body::kDamage, Body::kDead, Body::kMove, Body::kWait, Body::kSkill, Body::kAttack,
                                          {"dead_finish", 0.5f, false}, {"active01", 0.667f, false}, {"active02", 0.3f, false},
                                          {"active03", 1.0f, false}, {"attack_02", 1.2f, false}, {"back_bigdamage", 0.8f, false},
                                          {"active04", 1.0f, true}});
    // The weak point's mesh is part of the form's model.
    Engine::SceneObject* weakMesh = scene.CreateObject("WeakPointMesh");
    // Parented without a component of its own kind: it is only a mesh, while the weak point that
    // takes hits is a child object found later.
    weakMesh->SetParent(o, false);
    auto* weakRenderer = weakMesh->AddComponent<Engine::MeshRenderer>();
    Second* kind = Body::AddKind<Second>(o);
    // Kept so that InitializeExitAppear can pass it to the weak point and ShowParts can switch it.
    kind->weakPointRenderer = weakRenderer;
    return o;
}

// ----- set-up

void Second::SetParameter() {
    // The counters are reset before the row is checked, so they start from zero even without one.
    setShieldColliderCount = 0;
    activeSkillCancelWeakTakeDamage = 0;
    isWeakDamage = isNormalDamage = false;
    if (!Parameter) return;
    // Param1 and Param2 are stored in thousandths: 1500 gives a rate of 1.5, and 8000 a time of 8.
    weakDamageRate = static_cast<float>(Parameter->Param1) / 1000.0f;
    activeSkillTime = static_cast<float>(Parameter->Param2) / 1000.0f;
    // Kept within an int: a large share of a large life would not fit.
    const double limit = static_cast<double>(Parameter->Param3) / 1000.0 / 100.0 * static_cast<double>(maxlife);
    // Param3 is in thousandths of a percent: 5000 is 5 %, so a maxlife of 200000 gives a limit of
    // 10000. A negative result becomes 0.
    activeSkillCancelWeakDamageLimit = static_cast<int32_t>(std::clamp(limit, 0.0, static_cast<double>(INT32_MAX)));
}

void Second::InitAppear() {
    EnemyExecCountDownActiveSkillBaseController::InitAppear();
    SetUp();
}

void Second::Start() {
    EnemyExecCountDownActiveSkillBaseController::Start();
    // A formation's boss may stand on the field without an appearance of its own.
    if (IsState(ObjectState::Invalid)) {
        SetUp();
        return;
    }
    // One that began its appearance before its first frame was hidden then; the start's reach
    // must not make it hittable under the first form while it appears.
    KeepHiddenOutOfReach();
}

void Second::NotifyGameStateInitPlay() {
    // One that never appeared waits from the first play on, so that it may act.
    if (IsState(ObjectState::Invalid)) Wait();
    EnemyExecCountDownActiveSkillBaseController::NotifyGameStateInitPlay();
}

void Second::SetUp() {
    isReservationOneTimeActiveSkill = isReservationEveryTimeActiveSkill = false;
    SetParameter();
    // Kept for NotifyGameStateExitPlayerChange, which never starts a charge when the data has no
    // such skill.
    isActiveSkillDataInDataList = CheckActiveSkillInfoInData(kEvolutionBigAttackSkillId);
    // Starts this form hidden; the first form's EvolutionSkill shows it later.
    Evolution(false);
}

void Second::FindFirstForm() {
    if (!evo1stEnemy) evo1stEnemy = dynamic_cast<EnemyEvolution1stController*>(FindLivingForm(EnemyEvolution1stController::kObjectId));
}

void Second::InitializeExitAppear() {
    // Depends on the children already existing, so it is run at the end of the appearance, when
    // object creation finishes, and again each frame until the first form is found. Repeating it
    // only sets the same renderer again.
    for (ObjectBaseController* child : ChildObjectArray()) {
        if (auto* weak = dynamic_cast<EnemyEvolutionWeakPointController*>(child)) weak->SetWeakMeshRenderer(weakPointRenderer);
    }
    FindFirstForm();
}

void Second::ExitAppear() {
    EnemyExecCountDownActiveSkillBaseController::ExitAppear();
    InitializeExitAppear();
}

void Second::NotifyFinishedCreateObject() { InitializeExitAppear(); }

void Second::ShowParts(bool shown) {
    // The mesh and the hit flags change together, so a part that cannot be seen cannot be hit
    // either.
    if (weakPointRenderer) weakPointRenderer->set_enabled(shown);
    for (ObjectBaseController* child : ChildObjectArray()) {
        if (auto* e = dynamic_cast<EnemyBaseController*>(child)) e->isHit = shown;
    }
}

// ----- each frame: the first form and the parts follow the second

void Second::UpdateObject(float deltaTime) {
    EnemyExecCountDownActiveSkillBaseController::UpdateObject(deltaTime);
    // With no life left, the first form and the parts are no longer moved.
    if (life == 0) return;
    if (!evo1stEnemy) InitializeExitAppear();
    Engine::Transform* own = transformCache();
    if (!own) return;
    const Engine::Vector3 at = own->position();
    const Engine::Quaternion rotation = own->rotation();
    // Also applies while the first form is the one on show: this transform leads and the other
    // follows.
    if (evo1stEnemy && evo1stEnemy->life != 0) {
        if (Engine::Transform* first = evo1stEnemy->transformCache()) {
            first->set_position(at);
            first->set_rotation(rotation);
        }
    }
    for (ObjectBaseController* child : ChildObjectArray()) {
        // A part that has left the field (back in its pool) is no longer one of its children.
        Engine::Transform* t = child ? child->transformCache() : nullptr;
        if (!t) continue;
        if (dynamic_cast<EnemyEvolutionWeakPointController*>(child)) {
            // The offset is turned with the body: (0, 0, 1) becomes (0, 0, -1) after a half turn
            // about the vertical axis, which keeps the weak point on the same side of the model.
            t->set_position(at + rotation * weakOffset);
            t->set_rotation(rotation);
        } else if (auto* shield = dynamic_cast<EnemyEvolutionShieldController*>(child)) {
            t->set_position(at + rotation * (shield->IsLeftCollider ? leftShieldOffset : rightShieldOffset));
            // Shields take their rotation through their own method, unlike the weak point, whose
            // transform is set directly.
            shield->SetRotation(rotation);
        }
    }
}

// ----- the charge, every turn once shown

void Second::NotifyGameStateExitPlayerChange() {
    EnemyExecCountDownActiveSkillBaseController::NotifyGameStateExitPlayerChange();
    // The first player change after this form is shown switches the reservation on; later ones go
    // straight to the next charge. Without data for the skill it stays off and nothing is
    // reserved.
    if (!isReservationEveryTimeActiveSkill) {
        if (!IsShown()) return;
        isReservationEveryTimeActiveSkill = isActiveSkillDataInDataList;
        if (!isReservationEveryTimeActiveSkill) return;
    }
    ReservationActiveSkill(activeSkillTime);
    // Weak-point damage counts toward one charge only, so each new charge needs the full limit
    // again.
    activeSkillCancelWeakTakeDamage = 0;
}

void Second::InitEvent() {
    Body::Play(*this, isActiveSkillCancel ? clips().weakDamage : clips().activeWait);
    // Entering the state again during the same charge only restarts the clip; the flag and the
    // facing are set on the first entry.
    if (isEnableActiveSkill) return;
    isEnableActiveSkill = true;
    SetEnemyFlags(EnemyFlags::RandaNoDamageMotion);
    BackupRotationAndRotateFront();
}

void Second::UpdateEvent(float deltaTime) {
    // During the cancel motion the countdown stands still, and EndCancelMotion is called once the
    // clip has stopped.
    if (isActiveSkillCancel) {
        if (Body::IsPlaying(*this)) return;
        EndCancelMotion();
        return;
    }
    // Leaving when the timer has already finished means the check after the update sees the moment
    // it runs out, so the skill is sent once and not on every frame.
    if (!IsUpdateActiveSkillExecTimer() || IsCountDouwnTimerFinish()) return;
    UpdateCountDownTimer(deltaTime);
    if (IsCountDouwnTimerFinish()) ActuateActiveSkill(kEvolutionBigAttackSkillId);
}

void Second::ExitEvent() {
    EnemyExecCountDownActiveSkillBaseController::ExitEvent();
    // Pairs with the turn to the front in InitEvent.
    RestoreBackupRotation();
}

void Second::ExecActiveSkillResetParam() {
    SetBlinkMaterialColor(1.0f);
    EnemyExecCountDownActiveSkillBaseController::ExecActiveSkillResetParam();
    // Ends the charge: Wait takes the ordinary path again, and the next InitEvent does its full
    // set-up.
    isEnableActiveSkill = false;
}

// ----- the turns the evolution and the big attack give it

void Second::Attack(MotionTypes attackMotion) {
    // Stored before the state changes, because InitAttack picks its clip from it.
    motion = attackMotion;
    StateChange(ObjectState::Attack);
}

void Second::BackupRotationAndRotateFront() {
    Engine::Transform* t = transformCache();
    if (!t) return;
    // There is a single backup, so a second call before RestoreBackupRotation would store the
    // front rotation and lose the real one. InitEvent pairs with ExitEvent, and the first form's
    // InitAttack with its ExitEvolutionSkill.
    backupRotation = t->localRotation();
    t->set_localRotation(Engine::Quaternion::Euler(defaultFrontRotation));
}

void Second::RestoreBackupRotation() {
    if (Engine::Transform* t = transformCache()) t->set_localRotation(backupRotation);
}

void Second::Wait() {
    // The first form calls this at the end of the evolution without checking the state, and a dead
    // boss must not return to waiting.
    if (IsState(ObjectState::Dead) || IsState(ObjectState::DisAppear)) return;
    isHit = true;
    // While a charge is on, waiting means going back to the Event state, and the first form is
    // left as it is.
    if (isEnableActiveSkill) {
        Event();
    } else {
        EnemyExecCountDownActiveSkillBaseController::Wait();
        FindFirstForm();
        if (evo1stEnemy) {
            // The first form's Wait does not call back here, so the two cannot loop.
            evo1stEnemy->Wait();
        } else {
            PartnerMissing("the first form's wait");
        }
    }
    // Has the last word on isHit: the true set above holds only for a form that is shown, and the
    // parts get the same value.
    RetrySetHitFlg();
}

void Second::RetrySetHitFlg() {
    const bool shown = IsShown();
    isHit = shown;
    for (ObjectBaseController* child : ChildObjectArray()) {
        if (auto* e = dynamic_cast<EnemyBaseController*>(child)) e->isHit = shown;
    }
}

void Second::Move() {
    EnemyExecCountDownActiveSkillBaseController::Move();
    FindFirstForm();
    if (evo1stEnemy) evo1stEnemy->Move();
}

// ----- damage

void Second::CopyLifeToFirstForm() {
    FindFirstForm();
    if (!evo1stEnemy) {
        PartnerMissing("the life copy");
        return;
    }
    // Hands over the life that is left and the damage figure, not the hit itself.
    evo1stEnemy->SyncLife(life, damageValue);
}

void Second::Damage(int32_t damage, const Engine::Vector3& force, bool isChangeDamage, bool /*isChangeDead*/) {
    isNormalDamage = true;
    // The caller's isChangeDead is ignored; the base always gets true.
    EnemyExecCountDownActiveSkillBaseController::Damage(damage, force, TakesDamageReaction(isChangeDamage), true);
    KeepHiddenOutOfReach();
    CopyLifeToFirstForm();
}

void Second::DeckRandaDamage(int32_t damage, InGameDamageCondition condition, bool isKill) {
    EnemyExecCountDownActiveSkillBaseController::DeckRandaDamage(damage, condition, isKill);
    KeepHiddenOutOfReach();
    CopyLifeToFirstForm();
}

void Second::WeakDamage(int32_t damage, const Engine::Vector3& force, bool isChangeState) {
    const bool changeState = TakesDamageReaction(isChangeState);
    // Also set when the reaction is refused now but HasKeptReaction holds, so a later InitDamage
    // still picks the weak-point clip.
    if (changeState || (isChangeState && HasKeptReaction())) isWeakDamage = true;
    // Scaled once, for both the life and the cancel count; in 64 bits and held to an int.
    const int32_t d = static_cast<int32_t>(std::clamp(static_cast<double>(weakDamageRate) * damage, 0.0, static_cast<double>(INT32_MAX)));
    // Its cancel motion is its weak-point damage clip.
    if (CountWeakHitTowardCancel(activeSkillCancelWeakTakeDamage, activeSkillCancelWeakDamageLimit, d, false)) {
        Body::Play(*this, clips().weakDamage);
    }
    EnemyExecCountDownActiveSkillBaseController::Damage(d, force, changeState, true);
    KeepHiddenOutOfReach();
    CopyLifeToFirstForm();
}

void Second::WeakRandaDamage(int32_t damage, InGameDamageCondition condition, bool isKill) {
    // The cast drops the fraction: a rate of 1.5 on 333 damage gives 499. Negative results become
    // 0.
    const int32_t d = static_cast<int32_t>(std::clamp(static_cast<double>(weakDamageRate) * damage, 0.0, static_cast<double>(INT32_MAX)));
    // The result is not used, so no cancel clip is started from this path.
    CountWeakHitTowardCancel(activeSkillCancelWeakTakeDamage, activeSkillCancelWeakDamageLimit, d, true);
    EnemyExecCountDownActiveSkillBaseController::DeckRandaDamage(d, condition, isKill);
    KeepHiddenOutOfReach();
    CopyLifeToFirstForm();
}

void Second::PlayWeakDamageAnimation() {
    // InitEvent sets this flag for the charge, so the charging motion is not replaced by the
    // damage clip.
    if (!IsEnemyFlags(EnemyFlags::RandaNoDamageMotion)) Body::Play(*this, clips().weakDamage);
}

void Second::StartDamageAnime(int32_t /*variation*/) { Body::Play(*this, clips().damage, blendTime); }

void Second::InitDamage() {
    EnemyExecCountDownActiveSkillBaseController::InitDamage();
    // If the base has moved on to another state, the clip stays as it is and the two damage flags
    // remain set.
    if (!IsState(ObjectState::Damage)) return;
    Body::Play(*this, isWeakDamage ? clips().weakDamage : clips().damage);
    // The time must match the chosen clip, since the weak-point reaction has its own length.
    damageTime = isWeakDamage ? weakDamageAnimationTime : normalDamageAnimationTime;
    // Used up here, so a weak hit does not colour the reaction to the next normal one.
    isWeakDamage = isNormalDamage = false;
}

// ----- states

void Second::InitAttack() {
    EnemyBaseController::InitAttack();
    // The value comes from the last Attack call, which both the evolution and the big attack go
    // through.
    switch (motion) {
        case MotionTypes::evolution: Body::Play(*this, clips().skill); break;
        case MotionTypes::active01: Body::Play(*this, clips().active01); break;
        case MotionTypes::active02: Body::Play(*this, clips().active02); break;
        case MotionTypes::active03: Body::Play(*this, clips().active03); break;
    }
}

void Second::InitTurnAttack() {
    if (IsDeckHPAttack()) {
        const bool strong = IsStrongAttack();
        // The stronger clip is given more time, 2.5 against 1.667, and the value is set before the
        // base's InitTurnAttack runs.
        turnAttackTime = strong ? 2.5f : 1.667f;
        EnemyExecCountDownActiveSkillBaseController::InitTurnAttack();
        Body::Play(*this, strong ? clips().attack02 : clips().attack);
        return;
    }
    EnemyExecCountDownActiveSkillBaseController::InitTurnAttack();
}

void Second::Dead(int32_t damage, const Engine::Vector3& force) {
    EnemyManager::AddTurnAttackEnemy(*this);
    EnemyExecCountDownActiveSkillBaseController::Dead(damage, force);
}

void Second::InitDead() {
    EnemyExecCountDownActiveSkillBaseController::InitDead();
    Body::Play(*this, clips().dead, blendTime);
}

void Second::InitDisAppear() {
    EnemyExecCountDownActiveSkillBaseController::InitDisAppear();
    // The parts are separate objects, so they have to be sent away along with the body.
    for (ObjectBaseController* child : ChildObjectArray()) {
        if (auto* e = dynamic_cast<EnemyBaseController*>(child)) e->Disappear(true);
    }
}

void Second::InitMove() {
    EnemyExecCountDownActiveSkillBaseController::InitMove();
    Body::Play(*this, clips().move);
}

void Second::InitWait() {
    EnemyExecCountDownActiveSkillBaseController::InitWait();
    Body::Play(*this, clips().wait, blendTime);
}

// ----- the digest and the suspend record

std::string Second::DigestState() const {
    // Capitals mean set: "|evo2!SEc,1200,10000" is a shown form that charges every turn, is not
    // cancelled, and has taken 1200 of the 10000 weak-point damage that cancels it.
    return EnemyExecCountDownActiveSkillBaseController::DigestState() +
           fmt::format("|evo2!{}{}{},{},{}", IsShown() ? 'S' : 's', isReservationEveryTimeActiveSkill ? 'E' : 'e',
                       isActiveSkillCancel ? 'C' : 'c', activeSkillCancelWeakTakeDamage, activeSkillCancelWeakDamageLimit);
}

void Second::FillKindRecord(Evolution2ndInterruptedData& record) {
    record.isReservationEveryTimeActiveSkill = isReservationEveryTimeActiveSkill;
}

void Second::SetInterruptedData() {
    EnemyExecCountDownActiveSkillBaseController::SetInterruptedData();
    // Without a record the reservation is off, and it comes back at the first player change after
    // the form is shown.
    isReservationEveryTimeActiveSkill = kindRecord && kindRecord->isReservationEveryTimeActiveSkill;
    // Works out the rate, time and limit again from the row, and also sets the weak-point count
    // back to zero.
    SetParameter();
}

void Second::NotifyFinishedEnemyPositionManagerAdd() {
    EnemyExecCountDownActiveSkillBaseController::NotifyFinishedEnemyPositionManagerAdd();
    // SetInterruptedData does not look this up, so a resumed boss gets it here.
    isActiveSkillDataInDataList = CheckActiveSkillInfoInData(kEvolutionBigAttackSkillId);
    // Only a boss resumed from a record has a state to return to.
    if (kindRecord) EnemyExecCountDownActiveSkillBaseController::ChangeInterruptedObjectState();
    // Needs activeSkillTime, which SetParameter has to have filled in by now.
    ResumeActiveSkillState(activeSkillTime);
}

}  // namespace Ovani::Battle
