#pragma once
// The collision world's geometry. Every shape is an upright prism: a footprint on the ground
// plane (XZ), a circle or a turned rectangle, over a height interval [yMin, yMax]. A sphere is a
// circle over its diameter, a vertical capsule a circle over its height, a box a rectangle over
// its height; nothing tilts.
//
// Two prisms overlap when their footprints overlap and their height intervals overlap, both
// strictly: shapes that only touch do not. The contact of an overlapping pair is one point and
// one normal, always in XZ: the smallest push that separates the footprints, whatever the
// heights (so a ball resting on a box is pushed sideways, never up).
//
// A cast moves one prism in a straight line and reports where it first overlaps another; the
// moving shape's footprint and height interval move together, so a cast hits the side of a
// prism (a normal in XZ) or its top or bottom (a normal of ±Y).
#include <cstdint>

#include "engine/math/Vector.h"

namespace Engine::PhysicsGeometry {

// A point or a direction on the ground plane: world x and world z.
struct Flat {
    float x = 0.0f;
    float z = 0.0f;
};
constexpr Flat operator+(Flat a, Flat b) { return {a.x + b.x, a.z + b.z}; }
constexpr Flat operator-(Flat a, Flat b) { return {a.x - b.x, a.z - b.z}; }
constexpr Flat operator-(Flat a) { return {-a.x, -a.z}; }
constexpr Flat operator*(Flat a, float s) { return {a.x * s, a.z * s}; }
constexpr float Dot(Flat a, Flat b) { return a.x * b.x + a.z * b.z; }
constexpr float Cross(Flat a, Flat b) { return a.x * b.z - a.z * b.x; }

struct Prism {
    enum class Kind : uint8_t { Circle, Rect };
    Kind kind = Kind::Circle;
    Flat centre;
    float radius = 0.0f;        // Circle
    Flat half;                  // Rect: half extents along axisX and axisZ
    Flat axisX{1.0f, 0.0f};     // Rect: unit axes of the rectangle (its local x and z)
    Flat axisZ{0.0f, 1.0f};
    float yMin = 0.0f;
    float yMax = 0.0f;
    // The footprint's bounds.
    float minX = 0.0f, minZ = 0.0f, maxX = 0.0f, maxZ = 0.0f;

    static Prism Circle(Flat centre, float radius, float yMin, float yMax);
    // `forward` is the rectangle's local z on the ground (any length but zero).
    static Prism Rect(Flat centre, Flat half, Flat forward, float yMin, float yMax);
    // The same, in place.
    void SetCircle(Flat centre, float radius, float yMin, float yMax);
    void SetRect(Flat centre, Flat half, Flat forward, float yMin, float yMax);
    // A point, the moving shape of a ray.
    static Prism Point(const Vector3& p) { return Circle({p.x, p.z}, 0.0f, p.y, p.y); }

    // False when a coordinate or size is not a finite number: such a shape takes part in nothing.
    bool finite() const;
};

// Whether the bounds overlap or touch (the broad phases' test: never misses an overlap).
inline bool BoundsOverlap(const Prism& a, const Prism& b) {
    return a.minX <= b.maxX && b.minX <= a.maxX && a.minZ <= b.maxZ && b.minZ <= a.maxZ && a.yMin <= b.yMax &&
           b.yMin <= a.yMax;
}

// The contact of the first prism with the second.
struct Contact {
    Flat normal;    // unit, from the second toward the first
    float depth = 0.0f;  // how far the first must move along the normal to stop overlapping
    Flat onSecond;  // on the second's outline: where the first touches it
    Flat onFirst;   // on the first's outline: where the second touches it
    float y = 0.0f;  // the middle of the shared height
};

// Strict overlap; fills `contact` when given and they overlap.
bool Overlap(const Prism& a, const Prism& b, Contact* contact = nullptr);

enum class CastResult { Miss, Hit, StartsInside };

struct CastHit {
    float distance = 0.0f;
    Vector3 point;   // on the target: its point nearest the moving shape's centre at the touch
    Vector3 normal;  // the target's outward normal there
};

// Moves `moving` along the unit `direction` up to `maxDistance`. StartsInside when the two
// overlap at the start (or touch there and move into each other); Hit with the first touch
// otherwise (distance in (0, maxDistance]).
CastResult Cast(const Prism& moving, const Vector3& direction, float maxDistance, const Prism& target, CastHit& hit);

// One moving shape's path, for casting it against many targets: what the early miss needs of
// the shape and its direction is worked out once. Cast(target) is Cast(moving, direction,
// maxDistance, target) to the bit; the path keeps a copy of the shape.
class CastPath {
public:
    CastPath(const Prism& moving, const Vector3& direction, float maxDistance);
    CastResult Cast(const Prism& target, CastHit& hit) const;
    // Whether the early miss turns `target` away (CastEarlyMiss.h).
    bool SurelyMisses(const Prism& target) const;
    const Prism& moving() const { return moving_; }

private:
    Prism moving_;
    Vector3 direction_;
    float maxDistance_;
    // The path's bounds, with the moving footprint's extents (loX, hiX, loZ, hiZ).
    float lo_[2], hi_[2];
    float movingPlace_;  // the moving shape's part of the sizes and positions in play
    float run_;          // the path's run on the ground, |x| + |z|
    // The band across and along the direction; `banded_` when the path is long enough on the
    // ground and its length is finite.
    bool banded_ = false;
    Flat along_, across_;
    float movingAcross_ = 0.0f, movingAlong_ = 0.0f;
    float groundRun_ = 0.0f;  // maxDistance times the direction's length on the ground
};

// The point of the prism's footprint nearest to p (p itself when inside).
Flat ClosestPoint(const Prism& prism, Flat p);

}  // namespace Engine::PhysicsGeometry
