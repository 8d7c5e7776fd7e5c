/*
 * Plays two big attacks as coroutines that wind the caster up, fly its shot, hit the deck, show a
 * burst and pause. The caster is looked up again after each wait instead of being kept, since it
 * may be gone by then; the steps that need it are then skipped and the rest still run. Both
 * attacks share one ending, which resets the caster and destroys the burst.
 */
#include "battle/enemyskill/ActuateEnemyTravellingShotBigAttacks.h"

namespace Ovani::Battle {

namespace {
// EnemyWeaknessFireExplosion; se_enemy_boss_common_active_shot and _hit.
constexpr int32_t kFireBurst = 160, kShot = 50081, kHit = 50082;
const Engine::Vector3 kBurstRotation{0.0f, 180.0f, 0.0f};
// Slot in run.held through which Skill hands the burst to RestoreShooter.
constexpr int kBurst = 0;

// The ending steps the travelling shots share: the caster back to its wait (or its next event),
// its sign gone, the burst destroyed.
template <class Kind>
void RestoreShooter(FadeSkillRun& run) {
    if (auto* caster = run.CasterAs<Kind>()) {
        caster->Wait();
        caster->HideActiveSkillSignEffect();
    }
    // Outside the caster check, so the burst is cleared even when the caster is gone.
    run.DestroyEffect(run.held[kBurst]);
}
}  // namespace

Engine::Task<void> ActuateEnemySkillTailWeaknessBigAttack::Skill(FadeSkillRun& run) {
    using Body = EnemyTailWeaknessBodyController;
    auto w1 = EnemySkill::Wait(0.5, run.token);
    co_await w1;
    if (auto* body = run.CasterAs<Body>()) body->Attack();
    // The shot sounds about 0.78 s in: 0.5 before the attack motion plus 0.283 after it.
    auto w2 = EnemySkill::Wait(0.28333336, run.token);
    co_await w2;
    if (auto* body = run.CasterAs<Body>()) body->EndActiveSkillMuzzleEffect();
    run.PlaySound(kShot);
    // This pointer is read only before the next wait; without a caster the flight time is 0.
    const Body* shooter = run.CasterAs<Body>();
    const float flightTime = shooter ? shooter->ActiveSkillBulletEffectMoveTime() : 0.0f;
    Engine::Task<void> flight = Flight(run, flightTime, [&run](float rate) {
        if (auto* body = run.CasterAs<Body>()) body->MoveActiveSkillBulletEffect(rate);
    });
    co_await flight;
    // Needs no caster, so the hit lands even if the body vanished in flight. The ghost's attack
    // takes its hit from Param1 instead.
    DeckHit(run, run.record->Param2);
    if (auto* body = run.CasterAs<Body>()) run.held[kBurst] = run.CreateEffect(kFireBurst, body->ActiveSkillRandingPosition(), kBurstRotation);
    run.PlaySound(kHit);
    if (auto* body = run.CasterAs<Body>()) body->EndActiveSkillBulletEffect();
    auto w3 = EnemySkill::Wait(1.0, run.token);
    co_await w3;
}

void ActuateEnemySkillTailWeaknessBigAttack::RestoreCaster(FadeSkillRun& run) { RestoreShooter<EnemyTailWeaknessBodyController>(run); }

Engine::Task<void> ActuateEnemySkillGhostBigAttack::Skill(FadeSkillRun& run) {
    if (auto* ghost = run.CasterAs<EnemyGhostController>()) ghost->Attack();
    auto w1 = EnemySkill::Wait(0.4, run.token);
    co_await w1;
    if (auto* ghost = run.CasterAs<EnemyGhostController>()) ghost->EndAppearEffect();
    run.PlaySound(kShot);
    const EnemyGhostController* shooter = run.CasterAs<EnemyGhostController>();
    const float flightTime = shooter ? shooter->ActiveSkillBulletEffectMoveTime() : 0.0f;
    Engine::Task<void> flight = Flight(run, flightTime, [&run](float rate) {
        if (auto* ghost = run.CasterAs<EnemyGhostController>()) ghost->MoveBallEffect(rate);
    });
    co_await flight;
    DeckHit(run, run.record->Param1);
    run.PlaySound(kHit);
    if (auto* ghost = run.CasterAs<EnemyGhostController>()) {
        run.held[kBurst] = run.CreateEffect(kFireBurst, ghost->GetExplosionPosition(), kBurstRotation);
        ghost->EndBallEffect();
    }
    auto w2 = EnemySkill::Wait(1.0, run.token);
    co_await w2;
    // The ghost hides 1 s after the burst, which stays for another second until the ending steps.
    if (auto* ghost = run.CasterAs<EnemyGhostController>()) ghost->HideAfterBigAttack();
    auto w3 = EnemySkill::Wait(1.0, run.token);
    co_await w3;
}

void ActuateEnemySkillGhostBigAttack::RestoreCaster(FadeSkillRun& run) { RestoreShooter<EnemyGhostController>(run); }

}  // namespace Ovani::Battle
