#pragma once
// A body: it makes its object the owner of the colliders on it and below it (down to another
// body), so they report their contacts there and never collide with each other. The world
// moves nothing, so every body is kinematic in effect; `isKinematic` is kept for the code that
// sets and reads it.
#include <limits>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"

namespace Engine {

class Collider;

class Rigidbody final : public Component {
public:
    bool isKinematic = false;

    // The body's colliders that take part now (enabled, on active objects), in creation order.
    std::vector<Collider*> OwnColliders() const;

    // Sweeps the body's colliders as if the body stood at `origin` (its rotation kept) along
    // `direction`, up to `maxDistance`, against every layer. The body's own colliders are never
    // hit, and a collider that any of them overlaps at `origin` is passed through; one that they
    // only touch there is hit at distance 0 when they move into it (and passed when they move
    // away or along it).
    // One hit per collider hit, at the distance of the first of the body's colliders to reach it.
    bool SweepTest(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                   float maxDistance = std::numeric_limits<float>::infinity(),
                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    std::vector<RaycastHit> SweepTestAll(const Vector3& origin, const Vector3& direction,
                                         float maxDistance = std::numeric_limits<float>::infinity(),
                                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    // The same hits into `hits` (cleared first), in room the caller keeps between sweeps.
    void SweepTestAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                      QueryTriggerInteraction triggers, std::vector<RaycastHit>& hits) const;

    // Joins the collision world of its object's world.
    void Awake() override;
};

}  // namespace Engine
