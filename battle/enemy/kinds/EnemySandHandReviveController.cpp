/*
 * An unseen enemy whose appearance asks for the group just before its own to be revived if that
 * group has nobody left alive. It hides itself at start, at appearance and on resume, and only the
 * appearance sends the request.
 */
#include "battle/enemy/kinds/EnemySandHandReviveController.h"

#include "battle/enemy/EnemyManager.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

Engine::SceneObject* EnemySandHandReviveController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = BuildBody(scene, "EnemySandHandRevive", "anm_enm001001804_", {});
    o->AddComponent<EnemySandHandReviveController>();
    return o;
}

const StageKindBase::Clips& EnemySandHandReviveController::clips() const {
    static const Clips kNone{};
    return kNone;
}

void EnemySandHandReviveController::Hide() {
    if (Engine::Renderer* renderer = meshRenderer.get()) renderer->sceneObject()->SetActive(false);
    circleShadowScale = 0.0f;
    isHit = false;
}

void EnemySandHandReviveController::Start() {
    StageKindBase::Start();
    Hide();
}

void EnemySandHandReviveController::InitAppear() {
    StageKindBase::InitAppear();
    Hide();
    // The hiding above runs on every client; from here on only the client whose turn it is
    // continues, so the revive is requested once.
    if (!ChargeBoss::IsMyTurn(*this)) return;
    EnemyManager* enemies = Enemies();
    const int32_t previous = groupIndex - 1;
    // Group 3 looks at group 2; group 0 has no predecessor and stops here.
    if (!enemies || previous < 0) return;
    const auto alive = enemies->GetAliveEnemies(previous);
    // A missing result is not taken as an empty group, so no request is sent then.
    if (alive && alive->empty()) AppNetworkManager::Of(sceneObject()->world()).ReviveEnemyGroup(previous, false);
}

void EnemySandHandReviveController::StackInterruptedData() {
    HandReviveInterruptedData record;
    static_cast<EnemyInterruptedData&>(record) = MakeInterruptedData();
    StackKindRecord(record);
}

void EnemySandHandReviveController::SetInterruptedData() {
    StageKindBase::SetInterruptedData();
    Hide();
}

}  // namespace Ovani::Battle
