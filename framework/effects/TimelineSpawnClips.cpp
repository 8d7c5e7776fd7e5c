/*
 * Turns timeline clip callbacks into the life of one spawned copy. Each asset's CreatePlayable
 * makes a behaviour and hands it the clip's settings; play then calls Spawn, and pause destroys
 * the copy. createdObject ties the two together: it blocks a second spawn while a copy is alive
 * and is cleared on pause so that the next play can spawn again. The particle variant reuses this
 * path and adds a scale and a particle stop.
 */
#include "framework/effects/TimelineSpawnClips.h"

#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "framework/extensions/SceneObjectExtension.h"

namespace Ovani {

Engine::SceneObject* InstantiateClipBehaviour::Spawn(Engine::Playable& playable, const Engine::Vector3& localScale) {
    const Engine::PlayableGraph* graph = playable.GetGraph();
    // Outside the running game nothing is spawned, and a repeated play without a pause between
    // keeps the existing copy.
    if (!graph || !graph->isPlayingInGame || createdObject != nullptr) return nullptr;
    const Engine::SceneObject* source = template_.get();
    if (!source) return nullptr;
    // An unbound parent leaves the copy at the scene root rather than losing it.
    Engine::SceneObject* parent = parentObject.get();
    Engine::SceneObject* copy = SceneObjectExtension::InstantiateWithParentWithScale(
        source, parent ? parent->transform() : nullptr, offsetPosition, offsetRotaion, localScale);
    // Recorded even when null, so a later play can try again.
    createdObject = copy;
    if (copy && !layerName.empty()) SceneObjectExtension::SetLayer(copy, layerName, true);
    return copy;
}

void InstantiateClipBehaviour::OnBehaviourPlay(Engine::Playable& playable, const Engine::FrameData&) {
    Spawn(playable, Engine::Vector3::one());
}

void InstantiateClipBehaviour::OnBehaviourPause(Engine::Playable&, const Engine::FrameData&) {
    // The copy may already be gone, hence the check; the reference is cleared either way.
    if (Engine::SceneObject* copy = createdObject.get()) Engine::Destroy(copy);
    createdObject.reset();
}

Engine::Playable InstantiateClipAsset::CreatePlayable(Engine::PlayableGraph& graph, Engine::SceneObject* owner) {
    Engine::Playable playable = Engine::ScriptPlayable<InstantiateClipBehaviour>::Create(graph);
    auto* behaviour = playable.GetBehaviour<InstantiateClipBehaviour>();
    // The object playing the timeline becomes the parent.
    behaviour->ParentObject(owner);
    behaviour->Template(template_.get());
    behaviour->LayerName(layerName);
    behaviour->OffsetPosition(offsetPosition);
    behaviour->OffsetRotaion(offsetRotation);
    return playable;
}

void VfxEntryClipBehaviour::OnBehaviourPlay(Engine::Playable& playable, const Engine::FrameData&) {
    // particleSystem changes only with a new copy, and becomes null if that copy has no particle
    // system.
    if (Engine::SceneObject* copy = Spawn(playable, scale))
        particleSystem = copy->GetComponent<Engine::ParticleSystem>();
}

void VfxEntryClipBehaviour::OnBehaviourPause(Engine::Playable& playable, const Engine::FrameData& frame) {
    // particleSystem is not cleared on pause, so the stop depends on createdObject instead. It has
    // to come before the base call, which destroys the copy.
    if (createdObject != nullptr) {
        if (Engine::ParticleSystem* ps = particleSystem.get()) ps->Stop();
    }
    InstantiateClipBehaviour::OnBehaviourPause(playable, frame);
}

Engine::Playable VfxEntryClipAsset::CreatePlayable(Engine::PlayableGraph& graph, Engine::SceneObject* /*owner*/) {
    Engine::Playable playable = Engine::ScriptPlayable<VfxEntryClipBehaviour>::Create(graph);
    auto* behaviour = playable.GetBehaviour<VfxEntryClipBehaviour>();
    // The parent comes from the graph's binding, not the owner; a null result spawns at the scene
    // root.
    behaviour->ParentObject(parentObject.Resolve(graph));
    behaviour->Template(template_.get());
    behaviour->LayerName(layerName);
    behaviour->OffsetPosition(offsetPosition);
    behaviour->OffsetRotaion(offsetRotation);
    behaviour->Scale(scale);
    return playable;
}

}  // namespace Ovani
