#pragma once
// The visuals of a laser (its muzzle, a beam's body and landing point): taken from the bullet's
// resources under the bullet's root, given back when the laser lets them go. A visual that cannot
// be had is null, and every step that shapes one skips it.
#include <cstdint>
#include <optional>

#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Engine {
class Transform;
}

namespace Ovani {

class BulletBaseController;
class BulletResourceBaseController;

namespace LaserVisuals {

using Visual = Engine::Ref<BulletResourceBaseController>;

// Visual `index` of the bullet's resource under the bullet's root, at local scale `scale` (none:
// the visual's own).
Visual Take(BulletBaseController& bullet, int32_t index, const std::optional<Engine::Vector3>& scale);
// Gives the visual back (when there is one) and clears the slot.
void GiveBack(BulletBaseController& bullet, Visual& visual);
// The transform a step shapes, or null without a visual.
Engine::Transform* TransformOf(const Visual& visual);

// A laser kind's template: `o` with the kind's controller on it, whose visuals hang under `o`.
template <class Kind>
Engine::SceneObject* WithKind(Engine::SceneObject* o) {
    o->template AddComponent<Kind>()->rootTransform = o->transform();
    return o;
}

}  // namespace LaserVisuals

}  // namespace Ovani
