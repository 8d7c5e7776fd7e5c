#include "battle/enemyskill/ActuateEnemySkillXmasTreeHeal.h"

#include "battle/enemy/kinds/KindAssets.h"
#include "net/ports/StagePorts.h"

namespace Ovani::Battle {

namespace {
// EnemyXmasHealStarFall, EnemyXmasHealStart; se_enemy_holywood_active_heal, se_enemy_skill_heal.
constexpr int32_t kStarFall = 205, kHealStart = 204, kSeHealSkill = 50096, kSeHeal = 50045;

// An effect under the tree's charge end point, held until the ending steps.
Network::Ports::IEffectItem* UnderChargeEnd(FadeSkillRun& run, EnemyXmasTreeController& tree, int32_t effectId, float scale) {
    Network::Ports::IEffectManager* effects = KindAssets::Effects(tree);
    if (!effects) return nullptr;
    Network::Ports::IEffectItem* made = effects->CreateWithParent(static_cast<EffectID>(effectId), &tree, tree.endChargeEffectRoot,
                                                                  Engine::Vector3(), Engine::Vector3(scale, scale, scale), "TransparentFX");
    if (made) run.effects.push_back(made);
    return made;
}
}  // namespace

void ActuateEnemySkillXmasTreeHeal::SendAtStart(FadeSkillRun& run) {
    // Every client takes the life and the empty gauge from the room, at this place of its order,
    // among the hits.
    if (auto* tree = run.CasterAs<EnemyXmasTreeController>()) {
        tree->SendHeal();
        tree->SendGaugeValue(0);
    }
}

Engine::Task<void> ActuateEnemySkillXmasTreeHeal::Skill(FadeSkillRun& run) {
    using EnemySkill::Wait;
    // In its heal it takes no charge.
    if (auto* tree = run.CasterAs<EnemyXmasTreeController>()) tree->BeginHeal();
    run.PlaySound(kSeHealSkill);
    auto w1 = Wait(0.1, run.token);
    co_await w1;
    if (auto* tree = run.CasterAs<EnemyXmasTreeController>()) run.held[StarFall] = UnderChargeEnd(run, *tree, kStarFall, 1.0f);
    auto w2 = Wait(1.25, run.token);
    co_await w2;
    if (auto* tree = run.CasterAs<EnemyXmasTreeController>()) {
        run.held[HealStart] = UnderChargeEnd(run, *tree, kHealStart, tree->StartHealEffectSizeRate());
    }
    run.PlaySound(kSeHeal);
    auto w3 = Wait(0.5, run.token);
    co_await w3;
}

void ActuateEnemySkillXmasTreeHeal::RestoreCaster(FadeSkillRun& run) {
    if (auto* tree = run.CasterAs<EnemyXmasTreeController>()) tree->EndHeal();
    run.DestroyEffect(run.held[StarFall]);
    run.DestroyEffect(run.held[HealStart]);
}

}  // namespace Ovani::Battle
