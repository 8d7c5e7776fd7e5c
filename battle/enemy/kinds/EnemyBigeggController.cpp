/*
 * Builds the big egg by handing its clip set, its two sounds and its flags to the egg base, which
 * runs everything else.
 */
#include "battle/enemy/kinds/EnemyBigeggController.h"

#include "battle/enemy/kinds/SimpleKindBody.h"

namespace Ovani::Battle {

namespace {
const EnemyEggBase::Clips& BigEggClips() {
    // Built on first use and shared by every big egg.
    static const EnemyEggBase::Clips kClips(EnemyBigeggController::kModel, false);
    return kClips;
}
}  // namespace

EnemyBigeggController::EnemyBigeggController()
    : EnemyEggBase(BigEggClips(), {se_enemy_bossegg_m_move, se_enemy_bossegg_divide02, true, false}) {}

Engine::SceneObject* EnemyBigeggController::BuildTemplate(Engine::Scene& scene) {
    return SimpleKindBody::AddKind<EnemyBigeggController>(BuildBody(scene, "EnemyBigegg", kModel, false))->sceneObject();
}

}  // namespace Ovani::Battle
