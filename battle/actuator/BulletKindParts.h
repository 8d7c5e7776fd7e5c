#pragma once
// Small parts the skill bullet kinds build from: their template object, the resource their skill
// effect names, and the wait before they go.
#include <cstdint>
#include <functional>
#include <optional>

namespace Engine {
class Scene;
class SceneObject;
}  // namespace Engine

namespace Ovani {

class BulletBaseController;

namespace BulletKindParts {

// A kind's template object, tagged and layered as a bullet; with `hitRadius` also a kinematic
// body and a sphere of that radius to hit with.
Engine::SceneObject* BulletObject(Engine::Scene& scene, const char* name, std::optional<float> hitRadius = std::nullopt);

// The resource id of the bullet's player skill effect; 0 without one.
uint32_t EffectResourceId(const BulletBaseController& bullet);

// Once a life (`leaving` guards it): `leave` after `seconds` of game time, on the bullet's timers.
void LeaveAfter(BulletBaseController& bullet, float seconds, bool& leaving, std::function<void()> leave);

}  // namespace BulletKindParts

}  // namespace Ovani
