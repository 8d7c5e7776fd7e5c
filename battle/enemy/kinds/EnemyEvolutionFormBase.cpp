/*
 * Switches a form between shown and hidden and applies a partner's hit to it. The mesh renderer's
 * enabled flag is what tells the two states apart: ShowForm writes it, and SyncLife and the marker
 * override read it back through IsShown().
 */
#include "battle/enemy/kinds/EnemyEvolutionFormBase.h"

#include <fmt/format.h>

#include "battle/enemy/EnemyFlags.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/ports/EnemyIconPorts.h"
#include "battle/ports/LifeGaugePorts.h"
#include "battle/ports/TurnAttackNumberPorts.h"
#include "engine/core/Debug.h"

namespace Ovani::Battle {

void EnemyEvolutionFormBase::ShowForm(bool shown) {
    // The hidden form is off the turn-attack list, out of reach and out of sight.
    shown ? EnemyManager::AddTurnAttackEnemy(*this) : EnemyManager::RemoveTurnAttackEnemy(*this);
    isHit = shown;
    if (meshRenderer) meshRenderer->set_enabled(shown);
    ShowParts(shown);
    if (lifeGaugeItemController) {
        lifeGaugeItemController->SetLife(life);
        lifeGaugeItemController->SetVisible(shown && !IsEnemyFlags(EnemyFlags::HpGuageHideBoss));
    }
    if (turnAttack.numbers) turnAttack.numbers->SetVisible(shown);
    if (attentionIconController) attentionIconController->SetVisible(shown);
    if (remainTimeIconController) remainTimeIconController->SetVisible(shown);
    SetActiveTargetMarker(shown);
}

void EnemyEvolutionFormBase::SyncLife(int32_t newLife, int32_t damage) {
    const int32_t oldLife = life;
    life = newLife;
    UpdateBossGauge(damage);
    // An old life of 30 and a newLife of -5 leave life at 0 and pass 30 to Dead, not 35. A form
    // already in the Dead state is not killed again.
    if (life < 1) {
        life = 0;
        SetObjectBaseFlags(Flag(ObjectBaseFlags::LifeZero));
        if (!IsState(ObjectState::Dead)) Dead(oldLife - life, Engine::Vector3());
    }
    // Comes last so that a hidden form's gauge ends up hidden whatever the gauge update or the
    // death did to it.
    if (lifeGaugeItemController && !IsShown()) lifeGaugeItemController->SetVisible(false);
}

void EnemyEvolutionFormBase::SetActiveTargetMarker(bool isActive) {
    // ShowForm must switch the renderer before it calls this, or a form being shown would get no
    // marker.
    EnemyExecCountDownActiveSkillBaseController::SetActiveTargetMarker(isActive && IsShown());
}

EnemyBaseController* EnemyEvolutionFormBase::FindLivingForm(int32_t objectId) const {
    EnemyManager* enemies = Enemies();
    if (!enemies) return nullptr;
    for (ObjectBaseController* o : enemies->GetEnemiesByObjectID(ObjectID(objectId))) {
        auto* e = dynamic_cast<EnemyBaseController*>(o);
        // SyncLife clamps a dead form's life to exactly 0, which is what this test excludes.
        if (e && e != this && e->life != 0) return e;
    }
    return nullptr;
}

void EnemyEvolutionFormBase::PartnerMissing(const char* step) {
    ++skippedSteps;
    Engine::Debug::LogError(fmt::format("Evolving boss {}: no partner form; {} is skipped", guid().ToString(), step));
}

}  // namespace Ovani::Battle
