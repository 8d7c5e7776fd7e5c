#pragma once
// The two halves of PhysicsGeometry::Cast: a cheap early miss for shapes far off the path, and
// the exact cast behind it. Cast is the one to call; these are apart for the checks that show
// the early miss never turns away a shape the exact cast meets.
#include "engine/math/Vector.h"
#include "engine/physics/Geometry.h"

namespace Engine::PhysicsGeometry {

// Whether the moving footprint's whole path (its bounds from the start to maxDistance, and the
// band it sweeps across and along its direction) stays clear of the target by a margin far wider
// than any rounding of the exact cast: Cast answers Miss at once then. False whenever a number
// is not finite.
bool SurelyMisses(const Prism& moving, const Vector3& direction, float maxDistance, const Prism& target);

// Cast without the early miss.
CastResult ExactCast(const Prism& moving, const Vector3& direction, float maxDistance, const Prism& target,
                     CastHit& hit);

}  // namespace Engine::PhysicsGeometry
