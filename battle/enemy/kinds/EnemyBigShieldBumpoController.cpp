/*
 * Guards an enemy's front with a shield that breaks after a number of guarded hits and mends after
 * a number of enemy-attack phases. The countdown shieldBreakEnableTurn is the broken state itself:
 * OnDamageGuard sets it, NotifyGameStateInitEnemyAttack runs it down, and isShieldBreak reads it
 * everywhere else. ApplyBreak and CloseGuard switch the side effects on and off as a pair, and
 * ExitGuardMotionCheck, polled from the wait and move updates, chains the guard clips. A resume
 * restores the counters first and applies the break again once the enemy has been added to its
 * position manager.
 */
#include "battle/enemy/kinds/EnemyBigShieldBumpoController.h"

#include <fmt/format.h>

#include <cmath>

#include "battle/enemy/EnemyFlags.h"
#include "battle/enemy/EnemyKindRecords.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/SimpleKindBody.h"
#include "data/master/EnemyRecords.h"

namespace Ovani::Battle {

namespace Body = SimpleKindBody;

namespace {
// The break plays as a chain: the st clip once, the lp clip for as long as the countdown lasts,
// then the ed clip, after which the wait or move clip returns.
constexpr Body::Motion kGuardBreakSt{"guard_damage_st", 0.5f, false}, kGuardBreakLp{"guard_damage_lp", 1.0f, true},
    kGuardBreakEd{"guard_damage_ed", 0.5f, false}, kAttack02{"attack_02", 1.5f, false};
}  // namespace

EnemyBigShieldBumpoController::Clips::Clips()
    : anim_appear(Body::MotionHash(kModel, "appear")),
      anim_attack(Body::MotionHash(kModel, "attack")),
      anim_attack02(Body::MotionHash(kModel, "attack_02")),
      anim_damage(Body::MotionHash(kModel, "damage")),
      anim_dead(Body::MotionHash(kModel, "dead")),
      anim_guard(Body::MotionHash(kModel, "guard")),
      anim_guardBreakSt(Body::MotionHash(kModel, "guard_damage_st")),
      anim_guardBreakLp(Body::MotionHash(kModel, "guard_damage_lp")),
      anim_guardBreakEd(Body::MotionHash(kModel, "guard_damage_ed")),
      anim_move(Body::MotionHash(kModel, "move")),
      anim_wait(Body::MotionHash(kModel, "wait")) {}

const EnemyBigShieldBumpoController::Clips& EnemyBigShieldBumpoController::clips() {
    // Built on the first call and shared by every instance, so the motion names are hashed once.
    static const Clips kClips;
    return kClips;
}

Engine::SceneObject* EnemyBigShieldBumpoController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = Body::Build(scene, "EnemyBigShieldBumpo", kModel,
                                         {Body::kAppear, Body::kDamage, Body::kDead, Body::kMove, Body::kWait, Body::kAttack,
                                          kAttack02, Body::kGuard, kGuardBreakSt, kGuardBreakLp, kGuardBreakEd});
    Body::AddKind<EnemyBigShieldBumpoController>(o);
    return o;
}

void EnemyBigShieldBumpoController::InitAttributeMaterial() { GiveMaterialCopy(meshRenderer.get(), GetAttributeMaterial()); }

void EnemyBigShieldBumpoController::Start() {
    EnemyBaseController::Start();
    // A formation's enemy may stand without an appearance of its own: it reads its rows here.
    if (!isSetUp_) SetParameter();
    if (EnemyManager* enemies = Enemies(); enemies && hooks_.empty()) {
        hooks_.Add(*enemies, &EnemyManager::OnGameStateInitEnemyAttack,
                   {this, &EnemyBigShieldBumpoController::NotifyGameStateInitEnemyAttack});
    }
}

void EnemyBigShieldBumpoController::OnDestroy() {
    // The manager must lose its handlers before the base tears the enemy down, because they hold a
    // pointer to this object.
    hooks_.RemoveAll(*this);
    EnemyBaseController::OnDestroy();
}

void EnemyBigShieldBumpoController::SetParameter() {
    isSetUp_ = true;
    defendCount = 0;
    defendBreakCount = Parameter ? Parameter->Param1 : 0;
    shieldBreakEnableTurn = 0;
    // Takes the current level as the one CloseGuard will restore, so this has to run while the
    // guard is whole. Run after ApplyBreak, it would record the break level as the default.
    defaultPenetrationLevel = penetrationLevel;
    shieldBreakEnableTurnCount = Parameter ? Parameter->Param2 : 0;
    shieldBreakPenetrationLevel = Parameter ? Parameter->Param3 : 0;
}

void EnemyBigShieldBumpoController::InitAppear() {
    EnemyBaseController::InitAppear();
    Body::Play(*this, clips().anim_appear);
    SetParameter();
}

bool EnemyBigShieldBumpoController::IsDefenceable(Engine::Vector3& contactNormal, bool isDirectionForceHit) {
    // The test compares cosines, so contactNormal has to be of unit length. At 100 degrees the
    // limit is about -0.17: a hit from straight ahead gives 1 and one from the side gives 0, both
    // guarded, while one from directly behind gives -1 and lands.
    if (isShieldBreak() || isDirectionForceHit) return false;
    // The boundary itself is guarded: at least the cosine, not above it.
    const float limit = std::cos(defenceAngleInDegree * 0.017453292f);
    return Engine::Vector3::Dot(contactNormal, forward().normalized()) >= limit;
}

void EnemyBigShieldBumpoController::OnDamageGuard() {
    EnemyBaseController::OnDamageGuard();
    ++defendCount;
    // With a defendBreakCount of 3, the first and second guarded hits play the guard clip; the
    // third makes the test 3 < 3, which fails, and the guard breaks. The count then returns to 0,
    // so the mended guard again withstands a full series.
    if (defendCount < defendBreakCount) {
        Body::Play(*this, clips().anim_guard);
        return;
    }
    defendCount = 0;
    shieldBreakEnableTurn = shieldBreakEnableTurnCount;
    ApplyBreak();
    Body::Play(*this, clips().anim_guardBreakSt);
}

// Sets neither the countdown nor a clip, because its two callers differ there: a fresh break
// starts with the st clip, a resumed one goes straight to the loop.
void EnemyBigShieldBumpoController::ApplyBreak() {
    EnemyManager::RemoveTurnAttackEnemy(*this);
    penetrationLevel = shieldBreakPenetrationLevel;
    SetEnemyFlags(EnemyFlags::RandaNoDamageMotion);
}

// Undoes the three effects of ApplyBreak one for one; an effect added there needs its reverse
// here. The countdown is left to the caller.
void EnemyBigShieldBumpoController::CloseGuard() {
    EnemyManager::AddTurnAttackEnemy(*this);
    penetrationLevel = defaultPenetrationLevel;
    ClearEnemyFlags(EnemyFlags::RandaNoDamageMotion);
}

void EnemyBigShieldBumpoController::NotifyGameStateInitEnemyAttack() {
    // A dead enemy is passed over, so that closing the guard does not put it back among the turn
    // attackers.
    if (life <= 0 || !isShieldBreak()) return;
    // With a countdown of 2, the first phase lowers it to 1 and returns; the second lowers it to 0
    // and closes the guard.
    if (--shieldBreakEnableTurn > 0) return;
    // Exactly zero matters: isShieldBreak tests for nonzero, so a negative countdown would still
    // read as broken.
    shieldBreakEnableTurn = 0;
    CloseGuard();
    Body::Play(*this, clips().anim_guardBreakEd);
}

void EnemyBigShieldBumpoController::ExitGuardMotionCheck(bool inWait) {
    // Acts only once the current clip has ended. A finished guard or ed clip gives way to the clip
    // of the present state, a finished st clip to the loop; other clips are left alone.
    if (Body::IsPlaying(*this)) return;
    const int32_t current = Body::CurrentHash(*this);
    if (current == clips().anim_guard || current == clips().anim_guardBreakEd) {
        if (inWait) {
            Body::Play(*this, clips().anim_wait, blendTime);
        } else {
            Body::Play(*this, clips().anim_move);
        }
    } else if (current == clips().anim_guardBreakSt) {
        Body::Play(*this, clips().anim_guardBreakLp);
    }
}

void EnemyBigShieldBumpoController::UpdateMoveParam() {
    // A broken guard keeps it on its spot, and the guard clip holds it while it plays.
    if (isShieldBreak() || Body::CurrentHash(*this) == clips().anim_guard) return;
    EnemyBaseController::UpdateMoveParam();
}

void EnemyBigShieldBumpoController::Damage(int32_t damage, const Engine::Vector3& force, bool isChangeDamage, bool isChangeDead) {
    // While the guard is broken the request for a damage change is always turned off, whatever the
    // caller passed, which leaves the break clips in place.
    EnemyBaseController::Damage(damage, force, isChangeDamage && !isShieldBreak(), isChangeDead);
}

void EnemyBigShieldBumpoController::Dead(int32_t damage, const Engine::Vector3& force) {
    // The break is undone before the base handles the death, so the base sees the normal
    // penetration level and cleared flag.
    if (isShieldBreak()) CloseGuard();
    EnemyBaseController::Dead(damage, force);
}

void EnemyBigShieldBumpoController::InitWait() {
    EnemyBaseController::InitWait();
    // Entering the state during a break must not replace the break clips; ExitGuardMotionCheck
    // brings the wait clip back after the ed clip.
    if (!isShieldBreak()) Body::Play(*this, clips().anim_wait, blendTime);
}

void EnemyBigShieldBumpoController::UpdateWait(float deltaTime) {
    EnemyBaseController::UpdateWait(deltaTime);
    ExitGuardMotionCheck(true);
}

void EnemyBigShieldBumpoController::InitMove() {
    EnemyBaseController::InitMove();
    if (!isShieldBreak()) Body::Play(*this, clips().anim_move);
}

void EnemyBigShieldBumpoController::UpdateMove(float deltaTime) {
    EnemyBaseController::UpdateMove(deltaTime);
    ExitGuardMotionCheck(false);
}

void EnemyBigShieldBumpoController::InitDamage() {
    EnemyBaseController::InitDamage();
    // The base entry may already have moved on to another state, in which case the damage clip
    // would be wrong.
    if (IsState(ObjectState::Damage)) Body::Play(*this, clips().anim_damage, blendTime);
}

void EnemyBigShieldBumpoController::InitDead() {
    EnemyBaseController::InitDead();
    Body::Play(*this, clips().anim_dead, blendTime);
}

void EnemyBigShieldBumpoController::InitTurnAttack() {
    EnemyBaseController::InitTurnAttack();
    if (IsDeckHPAttack()) Body::Play(*this, IsStrongAttack() ? clips().anim_attack02 : clips().anim_attack);
}

std::string EnemyBigShieldBumpoController::DigestState() const {
    return EnemyBaseController::DigestState() + fmt::format("|guard{},{}", defendCount, shieldBreakEnableTurn);
}

void EnemyBigShieldBumpoController::FillKindRecord(BigShieldBumpoInterruptedData& record) {
    record.defendCount = defendCount;
    record.shieldBreakEnableTurn = shieldBreakEnableTurn;
}

void EnemyBigShieldBumpoController::SetInterruptedData() {
    EnemyBaseController::SetInterruptedData();
    // SetParameter zeroes both counters, so it has to come before the recorded values are written.
    // Without a record the enemy resumes with a whole guard and no hits counted; negative recorded
    // values are raised to 0.
    SetParameter();
    if (!kindRecord) return;
    defendCount = std::max(0, kindRecord->defendCount);
    shieldBreakEnableTurn = std::max(0, kindRecord->shieldBreakEnableTurn);
}

void EnemyBigShieldBumpoController::NotifyFinishedEnemyPositionManagerAdd() {
    EnemyBaseController::NotifyFinishedEnemyPositionManagerAdd();
    // SetInterruptedData restored only the countdown. The penetration level, the flag and the
    // removal from the turn attackers are applied here, and the clip starts at the loop because
    // the break itself lies in the past.
    if (!isShieldBreak()) return;
    ApplyBreak();
    Body::Play(*this, clips().anim_guardBreakLp);
}

}  // namespace Ovani::Battle
