/*
 * Plays the transformation as one coroutine of timed steps on the first form, 3.967 s of waits in
 * all, with its ending in RestoreCaster. The caster is looked up again after each wait, as it may
 * have left the field meanwhile; no pointer is carried across a co_await.
 */
#include "battle/enemyskill/ActuateEnemySkillEvolution.h"

#include "battle/enemyskill/EnemySkillActuation.h"

namespace Ovani::Battle {

namespace {
// EnemyEvolution: the transformation's effect.
constexpr int32_t kTransformation = 165;
}  // namespace

Engine::Task<void> ActuateEnemySkillEvolution::Skill(FadeSkillRun& run) {
    using EnemySkill::Wait;
    if (auto* first = run.CasterAs<EnemyEvolution1stController>()) first->Attack();
    auto w1 = Wait(0.667, run.token);
    co_await w1;
    if (auto* first = run.CasterAs<EnemyEvolution1stController>()) {
        first->HideModel();
        // Held in the run, not in a local, so that RestoreCaster can reach it.
        run.held[Transformation] = run.CreateEffect(kTransformation, first->position());
    }
    auto w2 = Wait(2.3, run.token);
    co_await w2;
    if (auto* first = run.CasterAs<EnemyEvolution1stController>()) first->EvolutionSkill();
    auto w3 = Wait(1.0, run.token);
    co_await w3;
}

void ActuateEnemySkillEvolution::RestoreCaster(FadeSkillRun& run) {
    if (auto* first = run.CasterAs<EnemyEvolution1stController>()) first->ExitEvolutionSkill();
    run.DestroyEffect(run.held[Transformation]);
}

}  // namespace Ovani::Battle
