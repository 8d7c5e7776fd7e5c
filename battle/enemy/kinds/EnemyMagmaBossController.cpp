/*
 * Builds the boss's template with six clips under one name prefix and hands its base a clip table
 * made once from that same prefix, so both sides name the same motions.
 */
#include "battle/enemy/kinds/EnemyMagmaBossController.h"

#include "engine/scene/SceneObject.h"

namespace Ovani::Battle {

namespace {
constexpr const char* kPrefix = "anm_enm001002001_";
}

Engine::SceneObject* EnemyMagmaBossController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = BuildBody(scene, "EnemyMagmaBoss", kPrefix, {"appear", "move", "wait", "damage", "dead", "dead_finish"});
    o->AddComponent<EnemyMagmaBossController>();
    return o;
}

const StageKindBase::Clips& EnemyMagmaBossController::clips() const {
    static const Clips kClips = Clips::Of(kPrefix, true, true, true);
    return kClips;
}

}  // namespace Ovani::Battle
