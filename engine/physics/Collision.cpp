/*
 * Answers questions about one contact through stored handles, each tested for null before use.
 */
#include "engine/physics/Collision.h"

#include <string>

#include "engine/core/Exceptions.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

Transform* Collision::transform() const {
    SceneObject* o = gameObject_.get();
    return o ? o->transform() : nullptr;
}

// Searched anew up the collider's parents at each call, so reparenting can change the answer.
Rigidbody* Collision::rigidbody() const {
    Collider* c = collider_.get();
    return c ? c->attachedRigidbody() : nullptr;
}

// The reference points into this Collision and must not outlive it.
const ContactPoint& Collision::GetContact(int index) const {
    if (index != 0) throw ArgumentOutOfRangeException("a contact has one point; index " + std::to_string(index));
    return contact_;
}

}  // namespace Engine
