/*
 * Runs the first form of the evolving boss: it works out the life threshold, asks for the
 * evolution skill once that is reached, and hands the field to the second form. Damage, Wait and
 * the per-frame UpdateObject all lead to ActuateActiveSkill, which either sends the request or
 * reserves it for later. When the skill is executed, ExecActiveSkillResetParam marks it as done,
 * and EvolutionSkill and ExitEvolutionSkill drive the change. Both forms hold a pointer to each
 * other and the same life, so the damage paths here end by copying life across.
 */
#include "battle/enemy/kinds/EnemyEvolution1stController.h"

#include <fmt/format.h>

#include "battle/enemy/EnemyFlags.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/EnemyPositionSource.h"
#include "battle/enemy/kinds/EnemyEvolution2ndController.h"
#include "battle/enemy/kinds/SimpleKindBody.h"
#include "data/master/EnemyRecords.h"
#include "engine/scene/SceneObject.h"

namespace Ovani::Battle {

namespace Body = SimpleKindBody;
using First = EnemyEvolution1stController;

First::Clips::Clips()
    : appear(Body::MotionHash(kModel, "appear")),
      damage(Body::MotionHash(kModel, "damage")),
      dead(Body::MotionHash(kModel, "dead")),
      deadFinish(Body::MotionHash(kModel, "dead_finish")),
      move(Body::MotionHash(kModel, "move")),
      wait(Body::MotionHash(kModel, "wait")),
      attack(Body::MotionHash(kModel, "attack")),
      skill(Body::MotionHash(kModel, "skill")) {}

const First::Clips& First::clips() {
    // Built on the first call and shared by all instances, so the hashes are worked out once.
    static const Clips kClips;
    return kClips;
}

Engine::SceneObject* First::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = Body::Build(scene, "EnemyEvolution1st", kModel,
                                         {Body::kAppear, Body::kDamage, Body::kDead, Body::kMove, Body::kWait, Body::kAttack,
                                          Body::kSkill, {"dead_finish", 0.5f, false}});
    Body::AddKind<First>(o);
    return o;
}

// ----- set-up

void First::SetParameter() {
    // Without a row evolutionHP keeps its earlier value.
    if (!Parameter) return;
    // Whole percent of the maximum life, both divisions on integers: 30500 gives 30 %.
    const int64_t percent = static_cast<int64_t>(Parameter->Param1) / 1000;
    // The product is taken in 64 bits: a maxlife of 100000000 at 30 % passes through 3000000000,
    // which an int32_t cannot hold. The division rounds down, so 9999 at 30 % gives 2999.
    evolutionHP = static_cast<int32_t>(static_cast<int64_t>(maxlife) * percent / 100);
}

void First::InitAppear() {
    EnemyExecCountDownActiveSkillBaseController::InitAppear();
    Body::Play(*this, clips().appear);
    SetUp();
}

void First::Start() {
    EnemyExecCountDownActiveSkillBaseController::Start();
    // A formation's boss may stand on the field without an appearance of its own.
    if (IsState(ObjectState::Invalid)) SetUp();
}

void First::SetUp() {
    // Comes first because the threshold must be in place before any hit is compared with it. The
    // flags below are cleared so that a new appearance can evolve again.
    SetParameter();
    isActuateActiveSkill = false;
    isEvolutionRequested = false;
    isReservationOneTimeActiveSkill = false;
    Evolution(false);
    // Uses the same whole percent as SetParameter, so the mark on the gauge and the real trigger
    // agree.
    if (Parameter) evolutionTriggerMarker = AddLifeGaugeRateMarker(static_cast<int32_t>(Parameter->Param1 / 1000));
}

std::pair<int32_t, int32_t> First::AddLifeGaugeRateMarker(int32_t rate) {
    std::pair<int32_t, int32_t> made = EnemyExecCountDownActiveSkillBaseController::AddLifeGaugeRateMarker(rate);
    // A negative index means no marker. Nothing is added when the base made none, or when it
    // already filled the second one.
    if (made.first < 0 || made.second >= 0) return made;
    // The two forms are the wave's two bosses in its two groups: the threshold shows on the
    // target gauge as well.
    const EnemyManager* enemies = Enemies();
    const IEnemyPositionSource* source = enemies ? enemies->positions() : nullptr;
    if (bossMarking.bossGauge && enemies && enemies->bossList.size() == 2 && source && source->HasGroup(0) && source->HasGroup(1) &&
        !source->HasGroup(2)) {
        made.second = AddTotalLifeGaugeRateMarker(rate);
    }
    return made;
}

void First::FindSecondForm() {
    // The pointer is kept once found; until then each call searches again, so callers may run
    // before the second form exists and must accept null.
    if (!evo2ndEnemy) evo2ndEnemy = dynamic_cast<EnemyEvolution2ndController*>(FindLivingForm(EnemyEvolution2ndController::kObjectId));
}

void First::ExitAppear() {
    EnemyExecCountDownActiveSkillBaseController::ExitAppear();
    FindSecondForm();
}

void First::NotifyFinishedCreateObject() { FindSecondForm(); }

// ----- damage and the evolution's trigger

void First::CopyLifeToSecondForm() {
    FindSecondForm();
    if (!evo2ndEnemy) {
        PartnerMissing("the life copy");
        return;
    }
    evo2ndEnemy->SyncLife(life, damageValue);
}

void First::AskForEvolution() {
    // Stops requests after the skill has been executed. A request that is sent but not yet
    // executed is held back inside ActuateActiveSkill.
    if (!isActuateActiveSkill) ActuateActiveSkill(kEvolutionSkillId);
}

void First::Damage(int32_t damage, const Engine::Vector3& force, bool isChangeDamage, bool isChangeDead) {
    // The base gets false for isChangeDamage because the reaction is chosen below: with
    // evolutionHP at 3000, a life of 3001 enters the Damage state, while 3000 asks for the
    // evolution instead.
    EnemyExecCountDownActiveSkillBaseController::Damage(damage, force, false, isChangeDead);
    if (!IsState(ObjectState::Dead) && isChangeDamage) {
        if (evolutionHP < life) {
            StateChange(ObjectState::Damage);
        } else if (life == 0) {
            return;
        } else {
            AskForEvolution();
        }
    }
    KeepHiddenOutOfReach();
    // Comes after the base has applied the hit, so the second form receives the life that is left.
    CopyLifeToSecondForm();
}

void First::DeckRandaDamage(int32_t damage, InGameDamageCondition condition, bool isKill) {
    // This path does not compare life with the threshold; Wait does so when it is called in the
    // RandaDamage state.
    EnemyExecCountDownActiveSkillBaseController::DeckRandaDamage(damage, condition, isKill);
    KeepHiddenOutOfReach();
    CopyLifeToSecondForm();
}

void First::Wait() {
    // Catches a threshold crossed during RandaDamage. It returns before the base's Wait, so the
    // request replaces the normal return to waiting.
    if (IsState(ObjectState::RandaDamage) && evolutionHP >= life && !isActuateActiveSkill) {
        AskForEvolution();
        return;
    }
    EnemyExecCountDownActiveSkillBaseController::Wait();
    // The second form's Wait also calls this one, so a hidden first form must have its hit flag
    // taken from IsShown again.
    isHit = IsShown();
}

void First::ActuateActiveSkill(int32_t enemySkillID, const Table::EnemyActiveAttackInfo* specificationInfo) {
    // The reservation stores no skill id; the retry in UpdateObject sends kEvolutionSkillId.
    if (!IsUpdateActiveSkillExecTimer()) {
        isReservationOneTimeActiveSkill = true;
        return;
    }
    // Sent once: further hits and frames before the room's echo would send it again.
    if (enemySkillID == kEvolutionSkillId) {
        // Stays set until SetUp clears it.
        if (isEvolutionRequested) return;
        isEvolutionRequested = true;
        isReservationOneTimeActiveSkill = false;
    }
    EnemyExecCountDownActiveSkillBaseController::ActuateActiveSkill(enemySkillID, specificationInfo);
}

void First::UpdateObject(float deltaTime) {
    EnemyExecCountDownActiveSkillBaseController::UpdateObject(deltaTime);
    if (life > 0) FindSecondForm();
    // Goes out on the first frame the timer runs. ActuateActiveSkill drops the reservation as it
    // sends, which ends the retry; a form without life never sends.
    if (isReservationOneTimeActiveSkill && !isActuateActiveSkill && life > 0) ActuateActiveSkill(kEvolutionSkillId);
}

void First::NotifyGameStateInitPlay() {
    // One that never appeared waits from the first play on, so that it may act.
    if (IsState(ObjectState::Invalid)) Wait();
    // It has no countdown to charge: a pending evolution goes out from the per-frame retry.
    if (isReservationOneTimeActiveSkill) return;
    EnemyExecCountDownActiveSkillBaseController::NotifyGameStateInitPlay();
}

void First::ExecActiveSkillResetParam() {
    // Stays set for the whole evolution; ExitEvolutionSkill clears it, so that call has to follow.
    SetEnemyFlags(EnemyFlags::ProcessingActiveSkill);
    StartAnimationLifeGaugeRateMarker(evolutionTriggerMarker, false, true);
    EnemyExecCountDownActiveSkillBaseController::ExecActiveSkillResetParam();
    // From here on, AskForEvolution and the per-frame retry do nothing.
    isActuateActiveSkill = true;
}

// ----- what the evolution asks

void First::HideModel() {
    // Only stops the drawing of the mesh; the switch between the forms is made by Evolution(true)
    // in EvolutionSkill.
    if (meshRenderer) meshRenderer->set_enabled(false);
    PlayOneShotPan(kTransformSound, 1.0f);
}

void First::EvolutionSkill() {
    FindSecondForm();
    if (!evo2ndEnemy) {
        PartnerMissing("the evolution");
        return;
    }
    // Both forms must get the same value, since each one decides from it whether it is the form on
    // show. The Attack call then starts the second form's evolution motion.
    Evolution(true);
    evo2ndEnemy->Evolution(true);
    evo2ndEnemy->Attack(EnemyEvolution2ndController::MotionTypes::evolution);
}

void First::ExitEvolutionSkill() {
    // Undoes the turn to the front made in InitAttack.
    if (evo2ndEnemy) evo2ndEnemy->RestoreBackupRotation();
    ClearEnemyFlags(EnemyFlags::ProcessingActiveSkill);
    // Unless the second form is charging, its Wait calls this form's Wait too, so both leave the
    // evolution together.
    if (evo2ndEnemy) evo2ndEnemy->Wait();
}

// ----- states

void First::InitAttack() {
    // Calls EnemyBaseController directly, not the countdown base that the other states here go
    // through.
    EnemyBaseController::InitAttack();
    FindSecondForm();
    // Turned now, while this form plays its skill clip, so that the second already faces the front
    // when it is shown.
    if (evo2ndEnemy) evo2ndEnemy->BackupRotationAndRotateFront();
    Body::Play(*this, clips().skill);
}

void First::InitTurnAttack() {
    if (IsDeckHPAttack()) {
        // Set ahead of the base call, so the base's InitTurnAttack already finds this length.
        turnAttackTime = 1.667f;
        EnemyExecCountDownActiveSkillBaseController::InitTurnAttack();
        Body::Play(*this, clips().attack);
        return;
    }
    EnemyExecCountDownActiveSkillBaseController::InitTurnAttack();
}

void First::Dead(int32_t damage, const Engine::Vector3& force) {
    EnemyManager::AddTurnAttackEnemy(*this);
    EnemyExecCountDownActiveSkillBaseController::Dead(damage, force);
}

void First::InitDead() {
    EnemyExecCountDownActiveSkillBaseController::InitDead();
    Body::Play(*this, clips().dead, blendTime);
}

void First::InitDamage() {
    EnemyExecCountDownActiveSkillBaseController::InitDamage();
    // The base may leave another state behind, and the damage clip must not cover that state's
    // motion.
    if (IsState(ObjectState::Damage)) Body::Play(*this, clips().damage, blendTime);
}

void First::InitMove() {
    EnemyExecCountDownActiveSkillBaseController::InitMove();
    Body::Play(*this, clips().move);
}

void First::InitWait() {
    EnemyExecCountDownActiveSkillBaseController::InitWait();
    Body::Play(*this, clips().wait, blendTime);
}

// ----- the digest and the suspend record

std::string First::DigestState() const {
    // Capital letters mean set and small ones unset: "|evo1!Sar,3000" is a form on show that has
    // neither evolved nor reserved, with a threshold of 3000.
    return EnemyExecCountDownActiveSkillBaseController::DigestState() +
           fmt::format("|evo1!{}{}{},{}", IsShown() ? 'S' : 's', isActuateActiveSkill ? 'A' : 'a', isReservationOneTimeActiveSkill ? 'R' : 'r',
                       evolutionHP);
}

void First::FillKindRecord(Evolution1stInterruptedData& record) {
    // No separate flag is kept: being hidden is what counts as having evolved.
    record.isEvolution = !IsShown();
}

void First::SetInterruptedData() {
    EnemyExecCountDownActiveSkillBaseController::SetInterruptedData();
    // The threshold is not in the record, so it is worked out again from the row.
    SetParameter();
    // A boss resumed after its evolution must not ask for it a second time.
    isActuateActiveSkill = kindRecord && kindRecord->isEvolution;
}

void First::NotifyFinishedEnemyPositionManagerAdd() {
    EnemyExecCountDownActiveSkillBaseController::NotifyFinishedEnemyPositionManagerAdd();
    // Adds the marker only if SetUp has not made one, which avoids a double mark.
    if (Parameter && evolutionTriggerMarker.first < 0) {
        evolutionTriggerMarker = AddLifeGaugeRateMarker(static_cast<int32_t>(Parameter->Param1 / 1000));
    }
}

void First::NotifyInterruptedFinishAppear() {
    FindSecondForm();
    if (!evo2ndEnemy) return;
    // A missing record counts as not evolved, which shows the first form.
    const bool evolved = kindRecord && kindRecord->isEvolution;
    Evolution(evolved);
    evo2ndEnemy->Evolution(evolved);
    if (evolved) StartAnimationLifeGaugeRateMarker(evolutionTriggerMarker, false, false);
}

}  // namespace Ovani::Battle
