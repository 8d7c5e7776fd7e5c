/*
 * Steps the baku through its attack: 0.25 seconds after the motion starts the beam appears, after
 * another 0.25 the impact and the deck hit replace it, and 0.75 later the regrowing begins. The
 * caster is looked up again after each wait, so one that has left the field skips its own calls.
 * RestoreCaster runs from the base's ending steps, also when a cancellation cut the sequence
 * short.
 */
#include "battle/enemyskill/ActuateEnemyBeamBigAttacks.h"

#include "battle/enemyskill/EnemySkillActuation.h"

namespace Ovani::Battle {

namespace {
// EnemyBakuWaterBeamMuzzle, EnemyBakuWaterBeam, EnemyBakuWaterImpact; the shot and hit sounds.
constexpr int32_t kMuzzle = 201, kBeam = 198, kImpact = 199;
constexpr int32_t kShoot = 50073, kHit = 50074;
using Baku = EnemyBakuController;
}  // namespace

Engine::Task<void> ActuateEnemyBakuBigAttack::Skill(FadeSkillRun& run) {
    using EnemySkill::Wait;
    if (auto* baku = run.CasterAs<Baku>()) baku->Attack(Baku::AttackType::ActiveSkill);
    auto w1 = Wait(0.25, run.token);
    co_await w1;
    // Kept outside the lookup because the impact uses this point after the next wait, when the
    // baku may be gone.
    Engine::Vector3 landing;
    if (auto* baku = run.CasterAs<Baku>()) {
        const Engine::Vector3 muzzle = baku->GetLocatorPosition(EnemyBaseController::LocatorType::Attack);
        landing = baku->ActiveSkillRandingPosition();
        const Engine::Vector3 facing = FacingToward(muzzle, landing);
        run.held[Muzzle] = run.CreateEffect(kMuzzle, muzzle, facing);
        run.held[Beam] = run.CreateEffect(kBeam, muzzle, facing);
    }
    run.PlaySound(kShoot);
    auto w2 = Wait(0.25, run.token);
    co_await w2;
    if (auto* baku = run.CasterAs<Baku>()) baku->EndActiveSkillMuzzleEffect();
    // Hidden, not destroyed: both stay in `held` until RestoreCaster.
    for (Held h : {Muzzle, Beam}) {
        if (run.held[h]) run.held[h]->SetActive(false);
    }
    run.held[Impact] = run.CreateEffect(kImpact, landing);
    run.PlaySound(kHit);
    DeckHit(run, run.record->Param2);
    auto w3 = Wait(0.75, run.token);
    co_await w3;
    if (auto* baku = run.CasterAs<Baku>()) baku->SetReappear(run.record->Param4);
    // The field stays still until the stack has regrown.
    for (;;) {
        auto frame = EnemySkill::NextFrame(run.token);
        co_await frame;
        const Baku* baku = run.CasterAs<Baku>();
        if (!baku || !baku->IsState(ObjectState::Reappear)) break;
    }
}

void ActuateEnemyBakuBigAttack::RestoreCaster(FadeSkillRun& run) {
    // The baku leaves its regrowing by itself; it is not sent to wait here.
    if (auto* baku = run.CasterAs<Baku>()) baku->HideActiveSkillSignEffect();
    // Slots that were never filled are null, which DestroyEffect ignores.
    for (Held h : {Impact, Beam, Muzzle}) run.DestroyEffect(run.held[h]);
}

}  // namespace Ovani::Battle
