/*
 * Runs the hand's beam attack as a coroutine and clears up after it in RestoreCaster. The hand is
 * fetched anew after each wait, so a step whose hand has gone is skipped, while the shot sound and
 * the deck hit need no hand. The two effects pass from the coroutine to RestoreCaster through the
 * run's held slots.
 */
#include "battle/enemyskill/ActuateEnemyBeamBigAttacks.h"

#include "battle/enemyskill/EnemySkillActuation.h"

namespace Ovani::Battle {

namespace {
// EnemyMagusBeam, EnemyMagusBeamImpact; se_enemy_majin_active_shot.
constexpr int32_t kBeam = 192, kImpact = 193, kShot = 50087;
}  // namespace

Engine::Task<void> ActuateEnemySkillMagusHandAttack::Skill(FadeSkillRun& run) {
    using EnemySkill::Wait;
    auto w1 = Wait(0.5, run.token);
    co_await w1;
    if (auto* hand = run.CasterAs<EnemyMagusHandController>()) hand->Attack();
    auto w2 = Wait(0.16675, run.token);
    co_await w2;
    if (auto* hand = run.CasterAs<EnemyMagusHandController>()) {
        const Engine::Vector3 muzzle = hand->ActiveSkillMuzzlePosition();
        const Engine::Vector3 landing = hand->ActiveSkillRandingPosition();
        // Direction and length come from the same two points: from (0, 0, 0) to (3, 4, 0) the size
        // is 5 along x, with y and z kept at 1.
        run.held[Beam] = run.CreateEffect(kBeam, muzzle, FacingToward(muzzle, landing));
        // The beam reaches the landing point, however far the hand stands from it.
        if (run.held[Beam]) run.held[Beam]->SetSizeOverLifetimeModuleConstantMax(Engine::Vector3(Engine::Vector3::Distance(muzzle, landing), 1.0f, 1.0f));
    }
    run.PlaySound(kShot);
    auto w3 = Wait(0.6, run.token);
    co_await w3;
    if (run.held[Beam]) run.held[Beam]->SetActive(false);
    if (auto* hand = run.CasterAs<EnemyMagusHandController>()) hand->EndActiveSkillMuzzleEffect();
    auto w4 = Wait(0.1, run.token);
    co_await w4;
    // Comes 0.1 s after the beam is hidden, 1.36675 s into the skill. It stands outside the check
    // below, so without a hand the hit is still made but no impact shows.
    DeckHit(run, run.record->Param1);
    if (auto* hand = run.CasterAs<EnemyMagusHandController>()) {
        run.held[Impact] = run.CreateEffect(kImpact, hand->ActiveSkillRandingPosition(), Engine::Vector3(0.0f, 180.0f, 0.0f));
    }
    auto w5 = Wait(1.0, run.token);
    co_await w5;
}

void ActuateEnemySkillMagusHandAttack::RestoreCaster(FadeSkillRun& run) {
    if (auto* hand = run.CasterAs<EnemyMagusHandController>()) {
        hand->Wait();
        hand->HideActiveSkillSignEffect();
    }
    run.DestroyEffect(run.held[Beam]);
    run.DestroyEffect(run.held[Impact]);
}

}  // namespace Ovani::Battle
