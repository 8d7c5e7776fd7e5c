#pragma once
// Queries of the collision world of the current Engine::World. Each reads the colliders as they
// are at the call (pose, size, enabled, layer; one marked for the destroy pass is gone already),
// filters them by a layer mask (LayerMask::GetMask builds one from names) and by the trigger
// choice, and sorts what it finds by distance, ties
// by collider creation order. Heights count: a cast or a ray moves in 3D against the prisms,
// entering through a side (a normal in XZ) or through a top or bottom (a normal of ±Y); the
// overlap tests need the heights to overlap as well as the footprints.
//
//   Raycast(All)       a ray from `origin`; a collider that holds the origin is not hit.
//   SphereCast(All)    a sphere of `radius` (an upright prism like a SphereCollider) moved from
//                      `origin`; colliders it overlaps at the start come at distance 0, with the
//                      point at zero and the normal against the direction; callers filter them.
//   BoxCast(All)       the same for a box of `halfExtents` turned by the yaw of `orientation`.
//   OverlapSphere/Box  the colliders overlapping the shape, in creation order.
//
// A hit's point is on the hit collider, its point nearest the cast shape's centre at the touch
// (for a ray, where the ray enters), and the normal the collider's outward normal there.
// Rigidbody::SweepTest(All) sweeps a body's own colliders (Rigidbody.h).
#include <limits>
#include <vector>

#include "engine/math/MathsGeometry.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace Engine {

class Collider;
class Rigidbody;
class Transform;

// Whether a query sees trigger colliders. UseGlobal sees them, as Collide does.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Collider* collider = nullptr;
    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

struct Physics {
    static constexpr int AllLayers = ~0;
    static constexpr int DefaultRaycastLayers = ~0;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The same into `hits` (cleared first), in room the caller keeps between casts: a cast made
    // every frame then takes nothing from the heap once the room has grown.
    static void RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers, std::vector<RaycastHit>& hits);

    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                                 float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                                                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    static bool BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction, RaycastHit& hit,
                        const Quaternion& orientation = Quaternion::identity(), float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> BoxCastAll(const Vector3& center, const Vector3& halfExtents,
                                              const Vector3& direction,
                                              const Quaternion& orientation = Quaternion::identity(),
                                              float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The same into `hits` (cleared first), as RaycastAll's.
    static void BoxCastAll(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                           const Quaternion& orientation, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers, std::vector<RaycastHit>& hits);

    static std::vector<Collider*> OverlapSphere(const Vector3& position, float radius,
                                                int layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                             const Quaternion& orientation = Quaternion::identity(),
                                             int layerMask = AllLayers,
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace Engine
