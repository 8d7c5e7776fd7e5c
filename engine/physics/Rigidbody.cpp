/*
 * Answers a body's queries by handing them to the PhysicsWorld of the world its scene object lives
 * in. The sweep overloads form a chain that ends in the one filling a caller's vector, so a change
 * there reaches them all.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

std::vector<Collider*> Rigidbody::OwnColliders() const {
    std::vector<Collider*> own;
    PhysicsWorld::OwnColliders(*this, own);
    return own;
}

bool Rigidbody::SweepTest(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                          QueryTriggerInteraction triggers) const {
    const std::vector<RaycastHit> hits = SweepTestAll(origin, direction, maxDistance, triggers);
    if (hits.empty()) return false;
    // The first entry stands for the whole sweep, so the answer depends on the order in which
    // Sweep leaves its hits. On a miss `hit` keeps its old value.
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> Rigidbody::SweepTestAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                QueryTriggerInteraction triggers) const {
    std::vector<RaycastHit> hits;
    SweepTestAll(origin, direction, maxDistance, triggers, hits);
    return hits;
}

void Rigidbody::SweepTestAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                             QueryTriggerInteraction triggers, std::vector<RaycastHit>& hits) const {
    // Cleared before the owner check, so a body without a scene object gives an empty list, not
    // the previous sweep's hits.
    hits.clear();
    SceneObject* o = sceneObject();
    if (!o) return;
    o->world().Get<PhysicsWorld>().Sweep(*this, origin, direction, maxDistance, triggers, hits);
}

void Rigidbody::Awake() { sceneObject()->world().Get<PhysicsWorld>().Register(this); }

}  // namespace Engine
