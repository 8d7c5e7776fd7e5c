#include "battle/actuator/LaserVisuals.h"

#include "battle/actuator/BulletBaseController.h"

namespace Ovani::LaserVisuals {

Visual Take(BulletBaseController& /*bullet*/, int32_t /*index*/, const Engine::Vector3& /*scale*/) {
    return {};
}

void GiveBack(BulletBaseController& /*bullet*/, Visual& visual) { visual = nullptr; }

Engine::Transform* TransformOf(const Visual& /*visual*/) { return nullptr; }

}  // namespace Ovani::LaserVisuals
