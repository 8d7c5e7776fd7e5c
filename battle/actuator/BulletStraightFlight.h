#pragma once
// What the bullets that fly straight through enemies share: whether a wave is past half-way to
// where it lands, whether an enemy stops it (one that guards against its side, or that resists
// its piercing), and whether a contact is with one of the field's walls rather than with another
// bullet's visual. The shock wave and the target penetrator's shots decide where they stop by it.
#include "engine/math/Vector.h"

namespace Engine {
class Collision;
}

namespace Ovani {

class BulletBaseController;
class ObjectBaseController;

namespace StraightFlight {

// Closer to `landing` than half the way it started from.
bool IsLandingBullet(const Engine::Vector3& at, const Engine::Vector3& landing, float initialDistance);
// The enemy guards against the side the bullet comes from (on the ground plane), or the bullet
// may not pierce it.
bool StopsBullet(BulletBaseController& bullet, ObjectBaseController& enemy);
// The contact is with a wall, laser wall or bumper wall of the field (not a bullet's visual).
bool IsFieldWall(const Engine::Collision& collision);

}  // namespace StraightFlight

}  // namespace Ovani
