#pragma once
// Timeline clips that keep one copy of a template alive while they are active: InstantiateClip
// places it under the object playing the timeline, VfxEntryClip under a bound parent, scaled,
// stopping its particles before it goes.
#include <string>

#include "engine/render/ParticleSystem.h"
#include "engine/anim/Playable.h"
#include "engine/scene/SceneObject.h"
#include "engine/math/Vector.h"

namespace Ovani {

class InstantiateClipBehaviour : public Engine::PlayableBehaviour {
public:
    void ParentObject(Engine::SceneObject* value) { parentObject = value; }
    void Template(Engine::SceneObject* value) { template_ = value; }
    void LayerName(std::string value) { layerName = std::move(value); }
    void OffsetPosition(const Engine::Vector3& value) { offsetPosition = value; }
    void OffsetRotaion(const Engine::Vector3& value) { offsetRotaion = value; }

    void OnGraphStart(Engine::Playable&) override { createdObject.reset(); }
    void OnBehaviourPlay(Engine::Playable& playable, const Engine::FrameData&) override;
    void OnBehaviourPause(Engine::Playable&, const Engine::FrameData&) override;

    Engine::SceneObject* CreatedObject() const { return createdObject.get(); }

protected:
    // Makes the copy when the graph plays in game and none is alive: under the parent at the
    // offsets with the given local scale, on the clip's layer when it names one. The copy, or
    // nullptr when none was made.
    Engine::SceneObject* Spawn(Engine::Playable& playable, const Engine::Vector3& localScale);

    Engine::Ref<Engine::SceneObject> parentObject;
    Engine::Ref<Engine::SceneObject> template_;
    std::string layerName;
    Engine::Vector3 offsetPosition;
    Engine::Vector3 offsetRotaion;
    Engine::Ref<Engine::SceneObject> createdObject;
};

class InstantiateClipAsset : public Engine::PlayableAsset {
public:
    Engine::Ref<Engine::SceneObject> template_;
    Engine::Vector3 offsetPosition;
    Engine::Vector3 offsetRotation;
    std::string layerName = "Default";

    Engine::Playable CreatePlayable(Engine::PlayableGraph& graph, Engine::SceneObject* owner) override;
};

class VfxEntryClipBehaviour : public InstantiateClipBehaviour {
public:
    void Scale(const Engine::Vector3& value) { scale = value; }

    void OnBehaviourPlay(Engine::Playable& playable, const Engine::FrameData&) override;
    void OnBehaviourPause(Engine::Playable&, const Engine::FrameData&) override;

    Engine::ParticleSystem* Particles() const { return particleSystem.get(); }

private:
    Engine::Vector3 scale = Engine::Vector3::one();
    Engine::Ref<Engine::ParticleSystem> particleSystem;
};

class VfxEntryClipAsset : public Engine::PlayableAsset {
public:
    Engine::ExposedReference<Engine::SceneObject> parentObject;
    Engine::Ref<Engine::SceneObject> template_;
    Engine::Vector3 offsetPosition;
    Engine::Vector3 offsetRotation;
    Engine::Vector3 scale = Engine::Vector3::one();
    std::string layerName = "SkillEvent";

    Engine::Playable CreatePlayable(Engine::PlayableGraph& graph, Engine::SceneObject* owner) override;
};

}  // namespace Ovani
