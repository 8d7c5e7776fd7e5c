/*
 * Plays the boss's shot in timed steps, from its Attack to the deck hit. Each step asks the run
 * for the caster again and skips its part when the boss is gone, so the sequence keeps its order.
 * RestoreCaster clears up after Skill, and the two share the burst effect through the run's held
 * slot.
 */
#include "battle/enemyskill/ActuateEnemySkillCrystalBigAttack.h"

#include "battle/enemyskill/EnemySkillActuation.h"

namespace Ovani::Battle {

namespace {
// EnemyFrozenBulletImpact; se_enemy_tail2_active_meteor.
constexpr int32_t kBurst = 174, kMeteor = 50089;
}  // namespace

Engine::Task<void> ActuateEnemySkillCrystalBigAttack::Skill(FadeSkillRun& run) {
    using EnemySkill::Wait;
    auto w1 = Wait(0.5, run.token);
    co_await w1;
    if (auto* boss = run.CasterAs<EnemyCrystalController>()) boss->Attack();
    auto w2 = Wait(0.28333336, run.token);
    co_await w2;
    run.PlaySound(kMeteor);
    float flightTime = 0.0f;
    if (auto* boss = run.CasterAs<EnemyCrystalController>()) {
        boss->EndActiveSkillMuzzleEffect();
        flightTime = boss->ActiveSkillBulletEffectMoveTime();
    }
    // Without a boss the flight time stays 0. The lambda looks the boss up at every step, as it
    // may go in mid-flight.
    auto flight = Flight(run, flightTime, [&run](float rate) {
        if (auto* boss = run.CasterAs<EnemyCrystalController>()) boss->MoveActiveSkillBulletEffect(rate);
    });
    co_await flight;
    if (auto* boss = run.CasterAs<EnemyCrystalController>()) {
        run.held[Burst] = run.CreateEffect(kBurst, boss->ActiveSkillRandingPosition(), Engine::Vector3(0.0f, 180.0f, 0.0f));
        if (run.held[Burst]) run.held[Burst]->SetMaterial(boss->GetProtecterAttributeMaterial());
        boss->EndActiveSkillBulletEffect();
    }
    auto w3 = Wait(1.2, run.token);
    co_await w3;
    DeckHit(run, run.record->Param2);
    auto w4 = Wait(1.0, run.token);
    co_await w4;
}

void ActuateEnemySkillCrystalBigAttack::RestoreCaster(FadeSkillRun& run) {
    if (auto* boss = run.CasterAs<EnemyCrystalController>()) {
        boss->Wait();
        boss->HideActiveSkillSignEffect();
    }
    // Outside the caster check, so the burst goes even when the boss is gone.
    run.DestroyEffect(run.held[Burst]);
}

}  // namespace Ovani::Battle
