/*
 * Takes, returns and looks up a bullet's visuals, treating an empty one as normal. The bullet's
 * ResourceID and IsUseSpecialShotParam must be set before Take, which reads both.
 */
#include "battle/actuator/LaserVisuals.h"

#include "battle/actuator/BulletBaseController.h"
#include "battle/actuator/BulletResourceBaseController.h"
#include "engine/scene/Transform.h"

namespace Ovani::LaserVisuals {

Visual Take(BulletBaseController& bullet, int32_t index, const std::optional<Engine::Vector3>& scale) {
    BulletBaseController::ResourcePlacement placement;
    placement.localScale = scale;
    // A bullet of a special move takes the move's resources.
    return bullet.InstantiateResource(bullet.ResourceID, index, bullet.IsUseSpecialShotParam, bullet.rootTransform.get(),
                                      placement);
}

void GiveBack(BulletBaseController& bullet, Visual& visual) {
    if (BulletResourceBaseController* resource = visual.get()) bullet.DestroyResource(resource);
    // Emptying the caller's reference means a visual can be given back early and again at release,
    // with the second call doing nothing.
    visual = nullptr;
}

Engine::Transform* TransformOf(const Visual& visual) {
    BulletResourceBaseController* resource = visual.get();
    return resource ? resource->transform() : nullptr;
}

}  // namespace Ovani::LaserVisuals
