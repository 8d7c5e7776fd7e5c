/*
 * Builds the templates of three simple enemy kinds and gives two of them a flag set that is added
 * to the base's state digest. The black kind replaces the start of the base's attack with a flag
 * reset. The empty kind runs the base's appear and resume steps and hides itself after each.
 */
#include "battle/enemy/kinds/EnemyPlainKinds.h"

#include <fmt/format.h>

#include "battle/enemy/kinds/SimpleKindBody.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"

namespace Ovani::Battle {

Engine::SceneObject* EnemyBlackController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = SimpleKindBody::Build(scene, "EnemyBlack", "", {});
    SimpleKindBody::AddKind<EnemyBlackController>(o);
    return o;
}

void EnemyBlackController::InitAttack() { blackFlags.Clear(EnemyBlackFlag::Attacked); }

std::string EnemyBlackController::DigestState() const {
    return EnemyBaseController::DigestState() + fmt::format("|black{}", blackFlags.value);
}

Engine::SceneObject* EnemyPurpleController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = SimpleKindBody::Build(scene, "EnemyPurple", "", {});
    SimpleKindBody::AddKind<EnemyPurpleController>(o);
    return o;
}

Engine::SceneObject* EnemyEmptyController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = SimpleKindBody::Build(scene, "EnemyEmpty", "", {});
    SimpleKindBody::AddKind<EnemyEmptyController>(o);
    return o;
}

// The mesh renderer may be missing; the shadow and the flag are still set then, so the digest
// reads the same with or without a model.
void EnemyEmptyController::Hide() {
    if (meshRenderer) meshRenderer->sceneObject()->SetActive(false);
    circleShadowScale = 0.0f;
    emptyFlags.Set(EnemyEmptyFlag::Hidden);
}

void EnemyEmptyController::InitAppear() {
    EnemyBaseController::InitAppear();
    Hide();
}

void EnemyEmptyController::SetInterruptedData() {
    EnemyBaseController::SetInterruptedData();
    // Runs after the base's restore, so the hidden state has the last word on a resumed enemy too.
    Hide();
}

std::string EnemyEmptyController::DigestState() const {
    return EnemyBaseController::DigestState() + fmt::format("|empty{}", emptyFlags.value);
}

}  // namespace Ovani::Battle
