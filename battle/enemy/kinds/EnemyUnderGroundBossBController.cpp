/*
 * Builds the boss's body with a second mesh as an inactive child object, then switches that child
 * through the renderer reference stored on the controller. Appearing, restoring and colouring each
 * hide it; the dead-finish getter alone shows it. The clip table is built once and shared by all
 * instances.
 */
#include "battle/enemy/kinds/EnemyUnderGroundBossBController.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani::Battle {

namespace {
constexpr const char* kPrefix = "anm_enm001002802_";
}

Engine::SceneObject* EnemyUnderGroundBossBController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = BuildBody(scene, "EnemyUnderGroundBossB", kPrefix, {"move", "wait", "damage", "dead", "dead_finish"});
    // The mesh of its dying performance, hidden until then.
    Engine::SceneObject* second = scene.CreateObject("Mesh01");
    second->SetParent(o, false);
    auto* renderer = second->AddComponent<Engine::MeshRenderer>();
    second->SetActive(false);
    o->AddComponent<EnemyUnderGroundBossBController>()->meshRenderer01 = renderer;
    return o;
}

const StageKindBase::Clips& EnemyUnderGroundBossBController::clips() const {
    static const Clips kClips = [] {
        Clips c = Clips::Of(kPrefix, true, true, true);
        // The template has no appear motion, so the wait clip fills that entry.
        c.appear = c.wait;
        c.blendWait = false;
        return c;
    }();
    return kClips;
}

void EnemyUnderGroundBossBController::HideSecondMesh() {
    // Switches the whole child object, not just its renderer; an empty reference is skipped.
    if (Engine::Renderer* r = meshRenderer01.get()) r->sceneObject()->SetActive(false);
}

void EnemyUnderGroundBossBController::InitAttributeMaterial() {
    if (const auto material = GetAttributeMaterial()) {
        SetMaterial(material);
        GiveMaterialCopy(meshRenderer01.get(), material);
    }
    HideSecondMesh();
}

void EnemyUnderGroundBossBController::InitAppear() {
    // Calls EnemyBaseController directly, so any StageKindBase override of this step is bypassed;
    // InitWait does the same.
    EnemyBaseController::InitAppear();
    HideSecondMesh();
    Play(clips().wait, true);
}

void EnemyUnderGroundBossBController::SetInterruptedData() {
    StageKindBase::SetInterruptedData();
    HideSecondMesh();
}

void EnemyUnderGroundBossBController::InitWait() {
    EnemyBaseController::InitWait();
    Play(clips().wait, false);
}

// Has a side effect despite being const: calling it merely to read the hash also reveals the mesh,
// which stays visible until HideSecondMesh runs.
int32_t EnemyUnderGroundBossBController::GetDeadFinishAnimeNameHash(int32_t) const {
    // Kept: the second mesh is shown by this getter, when the death asks for its last clip.
    if (Engine::Renderer* r = meshRenderer01.get()) r->sceneObject()->SetActive(true);
    return clips().deadFinish;
}

}  // namespace Ovani::Battle
