#pragma once
// Colliders of the collision world: a sphere, a vertical capsule and a box, each an upright
// prism (engine/physics/Geometry.h). Their values are plain fields that the world reads at every
// step and every query, together with the object's pose, layer and tag and the collider's
// enabled flag, so a change made by code is seen at the next step without anything else.
//
// Pose: the centre is the transform's point for `center` (position, rotation and lossy scale);
// the shape stays upright: a box turns with the yaw of its transform only (the heading of its
// forward on the ground), and pitch or roll never tilt a shape. Sizes scale with the lossy
// scale's magnitudes: a sphere's radius by the largest of the three, a capsule's radius by the
// larger of x and z and its height by y, a box's size axis by axis.
#include <cstdint>

#include "engine/math/Vector.h"
#include "engine/physics/Geometry.h"
#include "engine/scene/Component.h"

namespace Engine {

class Rigidbody;

class Collider : public Component {
public:
    ~Collider() override;

    Vector3 center;
    // A trigger reports trigger contacts instead of collisions (a pair is a trigger pair when
    // either side is one).
    bool isTrigger = false;
    // Colliders of one non-zero contact group never meet, as the colliders of one body never
    // do: many like objects laid out side by side would otherwise touch each other at every step
    // for nothing. Queries see a collider whatever its group; a change ends or starts the pairs
    // it decides at the next step.
    uint32_t contactGroup = 0;

    // The body this collider belongs to: the nearest Rigidbody on its object or above it.
    Rigidbody* attachedRigidbody() const;

    // The prism the collider fills now, in world space.
    PhysicsGeometry::Prism WorldPrism() const {
        PhysicsGeometry::Prism p;
        BuildPrism(p);
        return p;
    }
    virtual void BuildPrism(PhysicsGeometry::Prism& out) const = 0;

    // Joins the collision world of its object's world.
    void Awake() override;

protected:
    Collider() = default;
    Collider(const Collider& other) = default;
};

class SphereCollider final : public Collider {
public:
    float radius = 0.5f;
    void BuildPrism(PhysicsGeometry::Prism& out) const override;
};

// Always upright: a circle of `radius` over `height` (the caps included; never less than the
// diameter).
class CapsuleCollider final : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    void BuildPrism(PhysicsGeometry::Prism& out) const override;
};

class BoxCollider final : public Collider {
public:
    Vector3 size = Vector3::one();
    void BuildPrism(PhysicsGeometry::Prism& out) const override;
};

}  // namespace Engine
