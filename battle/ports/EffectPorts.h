#pragma once
// The effects a character or its racket makes of its own: the animation-driven effect calls (a
// component on the object or its children) and the effects the effect manager makes from a
// template. The stage field provides them; without them a character shows no such effects.
#include <string_view>

#include "engine/math/Vector.h"

namespace Engine {
class SceneObject;
class SimpleAnimator;
class Transform;
}  // namespace Engine

namespace Ovani::Battle::Ports {

// The effects an object's animations call for, played as the animator reaches them.
class IEffectCalls {
public:
    virtual ~IEffectCalls() = default;
    virtual void SetupObjects(Engine::SceneObject* object, Engine::SimpleAnimator* animator) = 0;
    // After the object changed its model (and the animator its target).
    virtual void ReSetupObjects(Engine::SceneObject* object, Engine::SimpleAnimator* animator) = 0;
    // Listening to the animator's events, while the object is active.
    virtual void AddEvent() = 0;
    virtual void RemoveEvent() = 0;
    virtual void UpdateEffectCall(float deltaTime) = 0;
    // Stops every call's effect and arms each one's start again.
    virtual void ResetAll() = 0;
};

class IEffectTemplates {
public:
    virtual ~IEffectTemplates() = default;
    // A new effect object (carrying an EffectItemController) built from the template at
    // `templateAddress` under `parent` (none: at the root) at the given local pose, on the named
    // layer; none, reported, when there is no such template.
    virtual Engine::SceneObject* CreateWithParent(std::string_view templateAddress, Engine::Transform* parent,
                                                  const Engine::Vector3& positionOffset, const Engine::Vector3& rotationOffset,
                                                  const Engine::Vector3& localScale, std::string_view layerName) = 0;
    // Destroys an effect made here; `isStop` stops it first, `isNow` goes at once instead of at
    // the end of the frame.
    virtual void Destroy(Engine::SceneObject* effect, bool isStop, bool isNow) = 0;
};

}  // namespace Ovani::Battle::Ports
