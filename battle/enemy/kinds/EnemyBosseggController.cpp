/*
 * Supplies the shared egg base with the boss egg's clips and sounds, and lists what hatches from
 * it by copying the child entries held in childIdInfos.
 */
#include "battle/enemy/kinds/EnemyBosseggController.h"

#include <vector>

#include "battle/enemy/kinds/SimpleKindBody.h"

namespace Ovani::Battle {

namespace {
const EnemyEggBase::Clips& BossEggClips() {
    static const EnemyEggBase::Clips kClips(EnemyBosseggController::kModel, true);
    return kClips;
}
}  // namespace

EnemyBosseggController::EnemyBosseggController()
    : EnemyEggBase(BossEggClips(), {se_enemy_bossegg_l_move, se_enemy_bossegg_divide01, false, true}) {}

Engine::SceneObject* EnemyBosseggController::BuildTemplate(Engine::Scene& scene) {
    return SimpleKindBody::AddKind<EnemyBosseggController>(BuildBody(scene, "EnemyBossegg", kModel, true))->sceneObject();
}

// Without child entries the list is empty. The last value of a hatch entry is its place in
// childIdInfos, so the third child carries 2; a middle egg uses such an index to find its own
// grandchildren.
std::vector<EnemyEggBase::HatchEntry> EnemyBosseggController::HatchEntries() const {
    std::vector<HatchEntry> hatch;
    if (!childIdInfos) return hatch;
    for (size_t k = 0; k < childIdInfos->size(); ++k) {
        const auto& c = (*childIdInfos)[k];
        hatch.push_back({c.EnemyParameterTableID, c.Level, c.LevelAtk, c.OffsetPosition, c.OffsetRotation, static_cast<int32_t>(k)});
    }
    return hatch;
}

}  // namespace Ovani::Battle
