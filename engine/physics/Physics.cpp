/*
 * Turns rays, spheres and boxes into upright prisms and puts them as queries to the collision
 * world that is current at the call. Casts go through one helper that vets direction and distance,
 * and the world returns the hits sorted nearest first. The single-hit forms run the full cast and
 * keep its front entry, so they cost as much as the All forms. Overlap tests skip that helper and
 * ask the world directly. Nothing is stored here between calls.
 */
#include "engine/physics/Physics.h"

#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"

namespace Engine {

using PhysicsGeometry::Flat;
using PhysicsGeometry::Prism;

namespace {

// The sphere becomes an upright cylinder: a circle in XZ, as tall as the diameter. A negative
// radius counts by its size, so centre.y 1 with radius -0.5 spans heights 0.5 to 1.5.
Prism SphereAt(const Vector3& centre, float radius) {
    const float r = std::fabs(radius);
    return Prism::Circle({centre.x, centre.z}, r, centre.y - r, centre.y + r);
}

// Only the heading of the orientation survives: pitch and roll do not tilt the box, and its height
// stays centre.y ± halfExtents.y whatever the turn.
Prism BoxAt(const Vector3& centre, const Vector3& halfExtents, const Quaternion& orientation) {
    const Vector3 f = orientation * Vector3::forward();
    Flat heading{f.x, f.z};
    // A forward that points straight up or down, such as (0, 1, 0), leaves (0, 0) in XZ and so no
    // heading; the box then faces +Z.
    if (PhysicsGeometry::Dot(heading, heading) < 1e-12f) heading = {0.0f, 1.0f};
    const float hy = std::fabs(halfExtents.y);
    return Prism::Rect({centre.x, centre.z}, {std::fabs(halfExtents.x), std::fabs(halfExtents.z)}, heading,
                       centre.y - hy, centre.y + hy);
}

void CastAll(const Prism& shape, const Vector3& direction, float maxDistance, int layerMask,
             QueryTriggerInteraction triggers, bool isRay, std::vector<RaycastHit>& hits) {
    // Cleared before the checks below, so a rejected cast leaves an empty list and not the hits of
    // the caller's previous one.
    hits.clear();
    // Unit length makes maxDistance and the hit distances world units, however long the caller's
    // direction is.
    const Vector3 d = direction.normalized();
    // The negated comparison also turns away a NaN distance, which `maxDistance < 0` would let
    // through; zero and infinity pass.
    if (d == Vector3::zero() || !(maxDistance >= 0.0f)) return;
    PhysicsWorld::Current().Cast(shape, d, maxDistance, layerMask, triggers, isRay, hits);
}

std::vector<RaycastHit> CastAll(const Prism& shape, const Vector3& direction, float maxDistance, int layerMask,
                                QueryTriggerInteraction triggers, bool isRay) {
    std::vector<RaycastHit> hits;
    CastAll(shape, direction, maxDistance, layerMask, triggers, isRay, hits);
    return hits;
}

// Relies on the list being sorted by distance. On a miss `hit` keeps what it held, so callers must
// go by the return value.
bool First(const std::vector<RaycastHit>& hits, RaycastHit& hit) {
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

}  // namespace

// The null test covers a hit that was never filled. The collider is a plain pointer, so a hit is
// to be read while its collider still exists.
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    return First(RaycastAll(origin, direction, maxDistance, layerMask, triggers), hit);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin(), ray.direction(), hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
    // The last argument marks a ray: the world then drops colliders that hold the origin, where a
    // sphere or box would report them at distance 0.
    return CastAll(Prism::Point(origin), direction, maxDistance, layerMask, triggers, true);
}

void Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                         QueryTriggerInteraction triggers, std::vector<RaycastHit>& hits) {
    CastAll(Prism::Point(origin), direction, maxDistance, layerMask, triggers, true, hits);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    // A collider overlapped at the start sorts first at distance 0, so it is the one returned even
    // when another lies ahead; use SphereCastAll to look past it.
    return First(SphereCastAll(origin, radius, direction, maxDistance, layerMask, triggers), hit);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return CastAll(SphereAt(origin, radius), direction, maxDistance, layerMask, triggers, false);
}

bool Physics::BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction, RaycastHit& hit,
                      const Quaternion& orientation, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return First(BoxCastAll(center, halfExtents, direction, orientation, maxDistance, layerMask, triggers), hit);
}

std::vector<RaycastHit> Physics::BoxCastAll(const Vector3& center, const Vector3& halfExtents,
                                            const Vector3& direction, const Quaternion& orientation,
                                            float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return CastAll(BoxAt(center, halfExtents, orientation), direction, maxDistance, layerMask, triggers, false);
}

void Physics::BoxCastAll(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                         const Quaternion& orientation, float maxDistance, int layerMask,
                         QueryTriggerInteraction triggers, std::vector<RaycastHit>& hits) {
    CastAll(BoxAt(center, halfExtents, orientation), direction, maxDistance, layerMask, triggers, false, hits);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    // A shape that is not finite, from a NaN position for instance, finds nothing.
    return PhysicsWorld::Current().Overlapping(SphereAt(position, radius), layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, int layerMask,
                                           QueryTriggerInteraction triggers) {
    return PhysicsWorld::Current().Overlapping(BoxAt(center, halfExtents, orientation), layerMask, triggers);
}

}  // namespace Engine
