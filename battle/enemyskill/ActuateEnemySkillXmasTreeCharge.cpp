#include "battle/enemyskill/ActuateEnemySkillXmasTreeCharge.h"

#include "battle/enemy/kinds/XmasSkillRecords.h"

namespace Ovani::Battle {

namespace {
// EnemyXmasChargeBullet; se_enemy_boxcommon_charge.
constexpr int32_t kChargeBullet = 202, kSeCharge = 50095;
constexpr double kLeadTime = 0.4;
using Box = EnemyXmasPresentBoxController;
}  // namespace

void ActuateEnemySkillXmasTreeCharge::SendAtStart(FadeSkillRun& run) {
    // The gauge goes up as the charge starts, not as it lands.
    if (auto* box = run.CasterAs<Box>()) box->ChargeGauge(run.record->Param2);
}

Engine::Task<void> ActuateEnemySkillXmasTreeCharge::Skill(FadeSkillRun& run) {
    using EnemySkill::Wait;
    run.PlaySound(kSeCharge);
    if (auto* box = run.CasterAs<Box>()) run.held[Charge] = run.CreateEffect(kChargeBullet, box->StartChargeEffectPosition());
    auto lead = Wait(kLeadTime, run.token);
    co_await lead;
    const Box* flying = run.CasterAs<Box>();
    const float flightTime = flying ? flying->ChargingTime() : 0.0f;
    auto flight = Flight(run, flightTime, [&run](float rate) {
        const Box* box = run.CasterAs<Box>();
        Network::Ports::IEffectItem* charge = run.held[Charge];
        if (!box || !charge) return;
        // Unseen while the union vorch plays, but still on its way.
        charge->SetActive(!XmasSkillRecords::InUnionVorchPerformance(*box));
        charge->SetPosition(box->GetChargeEffectPosition(rate));
    });
    co_await flight;
    if (run.held[Charge]) run.held[Charge]->SetActive(false);
    if (auto* box = run.CasterAs<Box>()) box->ShowChargeLanding();
    auto settle = Wait(kLeadTime, run.token);
    co_await settle;
    // Also restarts the box's own charge timer; a cancelled charge leaves it stopped.
    if (auto* box = run.CasterAs<Box>()) box->TryExecHealSkill();
}

void ActuateEnemySkillXmasTreeCharge::RestoreCaster(FadeSkillRun& run) { run.DestroyEffect(run.held[Charge]); }

}  // namespace Ovani::Battle
