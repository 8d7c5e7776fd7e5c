#pragma once
// What a contact hands to the game: the other collider of the pair, its object, transform and
// tag, and one contact point. The world builds exactly one point per pair (engine/physics/
// Geometry.h), so a handler that walks the points runs once per pair and step.
#include <span>
#include <string>

#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace Engine {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

struct ContactPoint {
    Vector3 point;   // on the other collider's outline, at the middle of the shared height
    Vector3 normal;  // unit, in XZ, from the other collider toward this one
    float separation = 0.0f;  // minus the depth of the overlap
};

class Collision {
public:
    // The other collider; null once it has been destroyed (an exit can come after that).
    Collider* collider() const { return collider_.get(); }
    SceneObject* gameObject() const { return gameObject_.get(); }
    Transform* transform() const;
    // The other collider's body, if it has one.
    Rigidbody* rigidbody() const;
    // The object of the other collider's body as the world found it at this step; null when it
    // had no body (or the object is gone). Spares a handler the walk up the collider's objects.
    SceneObject* bodyObject() const { return bodyObject_.get(); }
    // The other object's tag at this step (the last one seen, once it is gone).
    const std::string& tag() const { return tag_; }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    // This object's collider of the pair.
    Collider* thisCollider() const { return thisCollider_.get(); }
    bool isTrigger() const { return isTrigger_; }

    // Exactly one: at an exit, the last one the pair had.
    int contactCount() const { return 1; }
    std::span<const ContactPoint> contacts() const { return {&contact_, 1}; }
    const ContactPoint& GetContact(int index) const;

private:
    friend class PhysicsWorld;
    Ref<Collider> collider_;
    Ref<SceneObject> gameObject_;
    Ref<Collider> thisCollider_;
    Ref<SceneObject> bodyObject_;
    std::string tag_;
    ContactPoint contact_;
    bool isTrigger_ = false;
};

// A component that wants contacts derives from this too. Contacts go to the body owner of each
// collider (the object of its Rigidbody, else its own object), to every enabled handler on it.
class IContactHandler {
public:
    virtual ~IContactHandler() = default;
    // Whether this handler acts on a staying contact with an object of this tag (`trigger`: a
    // trigger stay, else a collision stay). Most contacts stay for many steps and most receivers
    // drop their stays, so the collision world sends an owner only the stays one of its handlers
    // takes (to each enabled handler: one that takes none may still hear them) and builds
    // nothing for a stay that neither owner takes; enters and exits always come. The world asks
    // when it first has such a stay for the owner, and again once the other object's tag or the
    // owner's handlers change, or after PhysicsWorld::StayInterestChanged(), which a handler
    // whose answer turns on anything else calls the moment that changes. The answers read as a
    // step starts to deliver hold for its deliveries. Whether the handler is enabled must not
    // matter (that is read as each contact goes).
    virtual bool TakesStays(const std::string& /*otherTag*/, bool /*trigger*/) { return true; }
    // Whether this handler acts on a contact with an object of this tag that starts (an enter)
    // or ends (`exit`) of this kind, from any of its owner's colliders. The world sends no enter
    // or exit that no handler of the owner takes (an enter the owner takes nothing of its kind
    // from is not even grouped, as a stay no one takes is not): a field of bullets blinking
    // inside enemies starts and ends most of its pairs at every step, and most of their sides
    // act on neither. It is asked, and its answers kept, as TakesStays is, and the same holds of
    // it: the answer turns on the tag and the handler's own lasting kind only, and a handler
    // that acts where it said it does not misses that contact.
    virtual bool TakesEdge(const std::string& /*otherTag*/, bool /*trigger*/, bool /*exit*/) { return true; }
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(const Collision& /*contact*/) {}
    virtual void OnTriggerStay(const Collision& /*contact*/) {}
    virtual void OnTriggerExit(const Collision& /*contact*/) {}
};

}  // namespace Engine
