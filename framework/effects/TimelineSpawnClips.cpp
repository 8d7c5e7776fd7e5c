#include "framework/effects/TimelineSpawnClips.h"

#include "engine/Debug.h"
#include "engine/Layers.h"
#include "engine/Quaternion.h"
#include "engine/Templates.h"
#include "engine/Transform.h"

namespace Ovani {

namespace {

// A copy of the template under parent (a root when none) at the given local pose, unit scale.
Engine::SceneObject* InstantiateWithParent(const Engine::SceneObject* source, Engine::SceneObject* parent,
                                           const Engine::Vector3& localPosition, const Engine::Vector3& localEuler) {
    Engine::SceneObject* copy = parent ? Engine::Instantiate(source, parent, false) : Engine::Instantiate(source);
    if (!copy) return nullptr;
    Engine::Transform* t = copy->transform();
    t->set_localPosition(localPosition);
    t->set_localRotation(Engine::Quaternion::Euler(localEuler));
    t->set_localScale(Engine::Vector3::one());
    return copy;
}

void SetLayerRecursively(Engine::SceneObject* obj, int layer) {
    obj->set_layer(layer);
    for (size_t i = 0; i < obj->childCount(); ++i) SetLayerRecursively(obj->GetChild(i), layer);
}

}  // namespace

void InstantiateClipBehaviour::OnBehaviourPlay(Engine::Playable& playable, const Engine::FrameData&) {
    const Engine::PlayableGraph* graph = playable.GetGraph();
    if (!graph || !graph->isPlayingInGame || createdObject != nullptr) return;
    const Engine::SceneObject* source = template_.get();
    if (!source) return;
    Engine::SceneObject* copy = InstantiateWithParent(source, parentObject.get(), offsetPosition, offsetRotaion);
    createdObject = copy;
    if (copy && !layerName.empty()) SetLayerRecursively(copy, Engine::LayerMask::NameToLayer(layerName));
}

void InstantiateClipBehaviour::OnBehaviourPause(Engine::Playable&, const Engine::FrameData&) {
    if (Engine::SceneObject* copy = createdObject.get()) Engine::Destroy(copy);
    createdObject.reset();
}

Engine::Playable InstantiateClipAsset::CreatePlayable(Engine::PlayableGraph& graph, Engine::SceneObject* owner) {
    Engine::Playable playable = Engine::ScriptPlayable<InstantiateClipBehaviour>::Create(graph);
    auto* behaviour = playable.GetBehaviour<InstantiateClipBehaviour>();
    behaviour->ParentObject(owner);
    behaviour->Template(template_.get());
    behaviour->LayerName(layerName);
    behaviour->OffsetPosition(offsetPosition);
    behaviour->OffsetRotaion(offsetRotation);
    return playable;
}

void VfxEntryClipBehaviour::OnBehaviourPlay(Engine::Playable& playable, const Engine::FrameData&) {
    const Engine::PlayableGraph* graph = playable.GetGraph();
    if (!graph || !graph->isPlayingInGame || createdObject != nullptr) return;
    const Engine::SceneObject* source = template_.get();
    if (!source) return;
    // An unbound parent leaves the effect at the scene root rather than losing it.
    Engine::SceneObject* copy = InstantiateWithParent(source, parentObject.get(), offsetPosition, offsetRotaion);
    createdObject = copy;
    if (!copy) return;
    copy->transform()->set_localScale(scale);
    if (!layerName.empty()) SetLayerRecursively(copy, Engine::LayerMask::NameToLayer(layerName));
    particleSystem = copy->GetComponent<Engine::ParticleSystem>();
}

void VfxEntryClipBehaviour::OnBehaviourPause(Engine::Playable& playable, const Engine::FrameData& frame) {
    if (createdObject != nullptr) {
        if (Engine::ParticleSystem* ps = particleSystem.get()) ps->Stop();
    }
    InstantiateClipBehaviour::OnBehaviourPause(playable, frame);
}

Engine::Playable VfxEntryClipAsset::CreatePlayable(Engine::PlayableGraph& graph, Engine::SceneObject* /*owner*/) {
    Engine::Playable playable = Engine::ScriptPlayable<VfxEntryClipBehaviour>::Create(graph);
    auto* behaviour = playable.GetBehaviour<VfxEntryClipBehaviour>();
    behaviour->ParentObject(parentObject.Resolve(graph));
    behaviour->Template(template_.get());
    behaviour->LayerName(layerName);
    behaviour->OffsetPosition(offsetPosition);
    behaviour->OffsetRotaion(offsetRotation);
    behaviour->Scale(scale);
    return playable;
}

}  // namespace Ovani
