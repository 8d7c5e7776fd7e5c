#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Engine {

using PhysicsGeometry::Flat;
using PhysicsGeometry::Prism;

namespace {

Vector3 Magnitudes(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// The collider's centre, its transform's rotation and lossy scale, as the transform derives them
// (TransformPoint, rotation, lossyScale): the walk up the parents to the bit, but with the
// identity levels left out and a rotation or scale that did not change since it was last
// derived (an object that only moves) kept rather than composed again.
struct Pose {
    Vector3 centre;
    Quaternion rotation = Quaternion::identity();
    Vector3 scale = Vector3::one();
};

Pose PoseOf(const Transform* t, const Vector3& center) {
    Pose p;
    p.centre = center;
    if (!t) return p;
    p.centre = t->TransformPoint(center);
    p.rotation = t->rotation();
    p.scale = Magnitudes(t->lossyScale());
    return p;
}

}  // namespace

Collider::~Collider() = default;

Rigidbody* Collider::attachedRigidbody() const {
    for (SceneObject* o = sceneObject(); o; o = o->parent()) {
        if (auto* body = o->GetComponent<Rigidbody>()) return body;
    }
    return nullptr;
}

void Collider::Awake() { sceneObject()->world().Get<PhysicsWorld>().Register(this); }

void SphereCollider::BuildPrism(Prism& out) const {
    const Pose pose = PoseOf(transform(), center);
    const Vector3& c = pose.centre;
    const Vector3& s = pose.scale;
    const float r = std::fabs(radius) * std::max({s.x, s.y, s.z});
    out.SetCircle({c.x, c.z}, r, c.y - r, c.y + r);
}

void CapsuleCollider::BuildPrism(Prism& out) const {
    const Pose pose = PoseOf(transform(), center);
    const Vector3& c = pose.centre;
    const Vector3& s = pose.scale;
    const float r = std::fabs(radius) * std::max(s.x, s.z);
    const float halfHeight = std::max(std::fabs(height) * s.y * 0.5f, r);
    out.SetCircle({c.x, c.z}, r, c.y - halfHeight, c.y + halfHeight);
}

void BoxCollider::BuildPrism(Prism& out) const {
    const Pose pose = PoseOf(transform(), center);
    const Vector3& c = pose.centre;
    const Vector3& s = pose.scale;
    const Quaternion& q = pose.rotation;
    const Vector3 f = q * Vector3::forward();
    Flat heading{f.x, f.z};
    // Facing straight up or down: the heading is that of the box's top.
    if (PhysicsGeometry::Dot(heading, heading) < 1e-12f) {
        const Vector3 up = q * Vector3::up();
        heading = f.y < 0.0f ? Flat{up.x, up.z} : Flat{-up.x, -up.z};
    }
    const Flat half{std::fabs(size.x) * s.x * 0.5f, std::fabs(size.z) * s.z * 0.5f};
    const float halfY = std::fabs(size.y) * s.y * 0.5f;
    out.SetRect({c.x, c.z}, half, heading, c.y - halfY, c.y + halfY);
}

}  // namespace Engine
