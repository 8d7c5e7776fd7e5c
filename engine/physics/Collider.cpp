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

}  // namespace

Collider::~Collider() = default;

Rigidbody* Collider::attachedRigidbody() const {
    for (SceneObject* o = sceneObject(); o; o = o->parent()) {
        if (auto* body = o->GetComponent<Rigidbody>()) return body;
    }
    return nullptr;
}

void Collider::Awake() { sceneObject()->world().Get<PhysicsWorld>().Register(this); }

Prism SphereCollider::WorldPrism() const {
    const Transform* t = transform();
    const Vector3 c = t->TransformPoint(center);
    const Vector3 s = Magnitudes(t->lossyScale());
    const float r = std::fabs(radius) * std::max({s.x, s.y, s.z});
    return Prism::Circle({c.x, c.z}, r, c.y - r, c.y + r);
}

Prism CapsuleCollider::WorldPrism() const {
    const Transform* t = transform();
    const Vector3 c = t->TransformPoint(center);
    const Vector3 s = Magnitudes(t->lossyScale());
    const float r = std::fabs(radius) * std::max(s.x, s.z);
    const float halfHeight = std::max(std::fabs(height) * s.y * 0.5f, r);
    return Prism::Circle({c.x, c.z}, r, c.y - halfHeight, c.y + halfHeight);
}

Prism BoxCollider::WorldPrism() const {
    const Transform* t = transform();
    const Vector3 c = t->TransformPoint(center);
    const Vector3 s = Magnitudes(t->lossyScale());
    const Quaternion q = t->rotation();
    const Vector3 f = q * Vector3::forward();
    Flat heading{f.x, f.z};
    // Facing straight up or down: the heading is that of the box's top.
    if (PhysicsGeometry::Dot(heading, heading) < 1e-12f) {
        const Vector3 up = q * Vector3::up();
        heading = f.y < 0.0f ? Flat{up.x, up.z} : Flat{-up.x, -up.z};
    }
    const Flat half{std::fabs(size.x) * s.x * 0.5f, std::fabs(size.z) * s.z * 0.5f};
    const float halfY = std::fabs(size.y) * s.y * 0.5f;
    return Prism::Rect({c.x, c.z}, half, heading, c.y - halfY, c.y + halfY);
}

}  // namespace Engine
