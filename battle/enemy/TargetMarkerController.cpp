/*
 * Builds a marker as a small tree of scene objects and then switches, scales and re-layers its
 * parts on request. Build wires the child references while the root is inactive; Awake then adds
 * an effect controller to the ring, which each enable plays and each disable stops. References are
 * tested before use, so a marker that lacks a part just skips the work for it.
 */
#include "battle/enemy/TargetMarkerController.h"

#include "battle/player/EffectItemController.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani::Battle {

namespace {
void SetLayerRecursively(Engine::SceneObject& object, int layer) {
    object.set_layer(layer);
    for (size_t i = 0; i < object.childCount(); ++i) SetLayerRecursively(*object.GetChild(i), layer);
}
}  // namespace

TargetMarkerController* TargetMarkerController::Build(Engine::Scene& scene) {
    Engine::SceneObject* root = scene.CreateObject("TargetMarker");
    Engine::SceneObject* ring = root->CreateChild("Ring");
    Engine::SceneObject* text = root->CreateChild("Text");
    Engine::SceneObject* scalable = root->CreateChild("ScalableText");
    Engine::SceneObject* second = root->CreateChild("BossNextTurn");
    second->SetActive(false);
    // Made inactive, so that the component wakes at its first activation with its fields set,
    // as the editor would have them.
    root->SetActive(false);
    auto* marker = root->AddComponent<TargetMarkerController>();
    marker->markerParticleSystem = Engine::Ref<Engine::SceneObject>(ring);
    marker->particleSystemText = {Engine::Ref<Engine::SceneObject>(text)};
    marker->particleSystemScalableText = {Engine::Ref<Engine::SceneObject>(scalable)};
    marker->particleSystem2nd = Engine::Ref<Engine::SceneObject>(second);
    // The root is still inactive here, so nothing shows until the caller activates the marker.
    return marker;
}

void TargetMarkerController::Awake() {
    // An effect controller that is already assigned is kept, and without a ring it stays null,
    // which OnEnable and OnDisable allow for.
    if (effectItemContoller || !markerParticleSystem) return;
    effectItemContoller = Engine::Ref<EffectItemController>(markerParticleSystem->AddComponent<EffectItemController>());
    effectItemContoller->Stop(false);
}

void TargetMarkerController::OnEnable() {
    if (effectItemContoller) effectItemContoller->Play();
}

void TargetMarkerController::OnDisable() {
    if (effectItemContoller) effectItemContoller->Stop(false);
}

void TargetMarkerController::HideTargetText() {
    for (const auto& text : particleSystemText) {
        if (text) text->SetActive(false);
    }
}

void TargetMarkerController::SetTextScaleY(float scaleY) {
    for (const auto& text : particleSystemScalableText) {
        if (!text) continue;
        // The scale is read back first so that x and z keep their values.
        Engine::Vector3 scale = text->transform()->localScale();
        scale.y = scaleY;
        text->transform()->set_localScale(scale);
    }
}

void TargetMarkerController::SetActive2nd(bool active) {
    if (particleSystem2nd) particleSystem2nd->SetActive(active);
}

void TargetMarkerController::SetLayer(const std::string& layerName) {
    if (!sceneObject()) return;
    const int layer = Engine::LayerMask::NameToLayer(layerName);
    // A negative index counts as no layer, and the whole marker then stays on the one it had.
    if (layer >= 0) SetLayerRecursively(*sceneObject(), layer);
}

}  // namespace Ovani::Battle
