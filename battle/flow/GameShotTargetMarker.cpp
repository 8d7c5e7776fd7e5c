/*
 * Assembles the landing marker's object tree in code and later drives its visuals. BuildTemplate
 * links the range child to the marker before activating the tree, and Awake relies on that link to
 * hide the range. SetOutlineColor then recolours the ring through the two material properties
 * declared at build time.
 */
#include "battle/flow/GameShotTargetMarker.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani::Battle {

Engine::SceneObject* GameShotTargetMarker::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = scene.CreateObject("GameShotTargetMarker");
    // Inactive while it is put together, so that the marker wakes knowing its range.
    o->SetActive(false);
    auto* ring = o->CreateChild("Ring")->AddComponent<Engine::MeshRenderer>();
    ring->sceneObject()->AddComponent<Engine::MeshFilter>();
    // These two property names must match the ones SetOutlineColor writes.
    ring->set_material(std::make_shared<Engine::Material>(
        "ShotTargetMarker", std::vector<std::string>{"_OutlineBeginColor", "_OutlineEndColor"}));
    Engine::SceneObject* range = o->CreateChild("ExplosionRange");
    range->AddComponent<Engine::MeshRenderer>()->set_material(std::make_shared<Engine::Material>("ShotExplosionRange"));
    auto* marker = o->AddComponent<GameShotTargetMarker>();
    // Has to be set before the activation below: Awake finds the range through this reference, and
    // with none it hides nothing.
    marker->explosionRange = range->transform();
    o->SetActive(true);
    return o;
}

void GameShotTargetMarker::Awake() {
    if (Engine::SceneObject* range = ExplosionRange()) range->SetActive(false);
}

Engine::SceneObject* GameShotTargetMarker::ExplosionRange() const {
    Engine::Transform* t = explosionRange.get();
    // An unset reference gives null, so callers must test the result.
    return t ? t->sceneObject() : nullptr;
}

void GameShotTargetMarker::SetOutlineColor(const Engine::Color& begin, const Engine::Color& end) {
    // Ring is created before ExplosionRange, so a search in child order meets the ring's renderer
    // first.
    auto* renderer = sceneObject()->GetComponentInChildren<Engine::MeshRenderer>(true);
    if (!renderer) return;
    const std::shared_ptr<Engine::Material> material = renderer->material();
    if (!material) return;
    // Set every frame the guide shows: the names are made once, not as a temporary each call.
    static const std::string kBegin = "_OutlineBeginColor", kEnd = "_OutlineEndColor";
    material->SetColor(kBegin, begin);
    material->SetColor(kEnd, end);
}

}  // namespace Ovani::Battle
