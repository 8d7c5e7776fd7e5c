/*
 * Runs the beam attack as a coroutine: three motions, the shot, then the impact with the deck hit.
 * Each step after a wait asks the run for the caster again and skips its part when there is none,
 * while sounds and the hit go on regardless. Effects live in the run's held slots, through which
 * RestoreCaster destroys them.
 */
#include "battle/enemyskill/ActuateEnemyBeamBigAttacks.h"

#include "battle/enemyskill/EnemySkillActuation.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Transform.h"

namespace Ovani::Battle {

namespace {
// EnemyWaterBeamMuzzle, EnemyWaterBeam, EnemyWaterBeamImpact; the charge, shot and hit sounds.
constexpr int32_t kMuzzle = 162, kBeam = 163, kImpact = 164;
constexpr int32_t kCharge = 50072, kShoot = 50073, kHit = 50074;
using Motion = EnemyEvolution2ndController::MotionTypes;
}  // namespace

Engine::Task<void> ActuateEnemySkillEvolutionBossBigAttack::Skill(FadeSkillRun& run) {
    using EnemySkill::Wait;
    if (auto* form = run.CasterAs<EnemyEvolution2ndController>()) form->Attack(Motion::active01);
    run.PlaySound(kCharge);
    auto w1 = Wait(0.667, run.token);
    co_await w1;
    if (auto* form = run.CasterAs<EnemyEvolution2ndController>()) form->Attack(Motion::active02);
    auto w2 = Wait(0.29175, run.token);
    co_await w2;
    // Declared outside the caster check because the impact, one wait later, needs it: the point is
    // fixed at the shot, so beam and impact agree even if the form is gone by then.
    Engine::Vector3 landing;
    if (auto* form = run.CasterAs<EnemyEvolution2ndController>()) {
        form->Attack(Motion::active03);
        const Engine::Vector3 muzzle = form->GetLocatorPosition(EnemyBaseController::LocatorType::Attack);
        landing = form->createFieldPosition;
        const Engine::Transform* t = form->transformCache();
        run.held[Muzzle] = run.CreateEffect(kMuzzle, muzzle, t ? t->rotation().eulerAngles() : Engine::Vector3());
        run.held[Beam] = run.CreateEffect(kBeam, muzzle, FacingToward(muzzle, landing));
    }
    run.PlaySound(kShoot);
    auto w3 = Wait(0.5, run.token);
    co_await w3;
    for (Held h : {Muzzle, Beam}) {
        // Only stopped here; the handles stay in their slots until RestoreCaster destroys them.
        if (run.held[h]) run.held[h]->Stop();
    }
    run.held[Impact] = run.CreateEffect(kImpact, landing);
    run.PlaySound(kHit);
    // Falls 0.667 + 0.29175 + 0.5 = 1.45875 s after the skill's start.
    DeckHit(run, run.record->Param1);
    auto w4 = Wait(1.0, run.token);
    co_await w4;
}

void ActuateEnemySkillEvolutionBossBigAttack::RestoreCaster(FadeSkillRun& run) {
    if (auto* form = run.CasterAs<EnemyEvolution2ndController>()) {
        form->RestoreBackupRotation();
        form->HideActiveSkillSignEffect();
        form->Wait();
    }
    for (Held h : {Muzzle, Beam, Impact}) run.DestroyEffect(run.held[h]);
}

}  // namespace Ovani::Battle
