/*
 * Defines the plain value shapes used for 2D areas, 3D boxes, rays and planes. Each stores a
 * minimal form, and edges, corners and distances are worked out from it on every call, so there is
 * no cached state to refresh. The fields are public: writing them directly skips the halving and
 * normalising that constructors and some setters do. Rays feed the box and plane tests, whose
 * distances are in world units because a ray's direction is normalised.
 */
#pragma once
// Rect (2D, y up), Bounds (axis-aligned box), Ray and Plane.
#include <string>

#include "engine/math/Vector.h"

namespace Engine {

// One corner and a size, with the other edges derived. The size may be negative, in which case
// min() lies above max() on that axis; only the calls taking allowInverse allow for that.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect(const Vector2& position, const Vector2& size) : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static constexpr Rect zero() { return {}; }
    // The edges are not sorted: an xmin of 5 with an xmax of 2 gives a width of -3.
    static Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) { return {xmin, ymin, xmax - xmin, ymax - ymin}; }

    void Set(float x_, float y_, float width_, float height_) { x = x_; y = y_; width = width_; height = height_; }
    Vector2 position() const { return {x, y}; }
    // Moves the whole rectangle, keeping its size, whereas set_min stretches it.
    void set_position(const Vector2& v) { x = v.x; y = v.y; }
    Vector2 size() const { return {width, height}; }
    // Grows or shrinks from the x, y corner, so the centre moves.
    void set_size(const Vector2& v) { width = v.x; height = v.y; }
    Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    // Uses the current size, so when changing both, set the size before the centre.
    void set_center(const Vector2& v) { x = v.x - width / 2.0f; y = v.y - height / 2.0f; }
    Vector2 min() const { return {xMin(), yMin()}; }
    Vector2 max() const { return {xMax(), yMax()}; }
    // The max corner stays put: on a rectangle from 0 to 10, a new min of 4 leaves a width of 6.
    void set_min(const Vector2& v) { set_xMin(v.x); set_yMin(v.y); }
    void set_max(const Vector2& v) { set_xMax(v.x); set_yMax(v.y); }
    // Edges as stored: xMin is x and xMax is x + width even for a negative width.
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    // Setting one edge keeps the opposite edge where it is.
    void set_xMin(float v) { float oldxmax = xMax(); x = v; width = oldxmax - x; }
    // The old edge must be read before y changes, since yMax is worked out from y.
    void set_yMin(float v) { float oldymax = yMax(); y = v; height = oldymax - y; }
    // Here only the size changes, as the opposite edge is stored directly.
    void set_xMax(float v) { width = v - x; }
    void set_yMax(float v) { height = v - y; }

    // Inside when xMin <= p.x < xMax and likewise for y; allowInverse also accepts negative sizes.
    bool Contains(const Vector2& point) const;
    // Drops z, so depth plays no part in the test.
    bool Contains(const Vector3& point) const { return Contains(Vector2(point.x, point.y)); }
    bool Contains(const Vector3& point, bool allowInverse) const;
    bool Overlaps(const Rect& other) const;
    bool Overlaps(const Rect& other, bool allowInverse) const;
    static Vector2 NormalizedToPoint(const Rect& rectangle, const Vector2& normalizedRectCoordinates);
    static Vector2 PointToNormalized(const Rect& rectangle, const Vector2& point);

    std::string ToString() const;
};

// An exact comparison of the stored fields: the same area held once with a positive and once with
// a negative width is not equal, and a NaN field makes a rectangle differ from itself.
constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
constexpr bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }

// Bounds only takes rays by reference, so this declaration is enough ahead of the definition
// further down.
struct Ray;

// A centre and half sizes. The tests expect extents of 0 or more, and no setter enforces it.
struct Bounds {
    Vector3 center_;
    Vector3 extents_;

    constexpr Bounds() = default;
    // Takes the full size and stores half: a size of 4 about 0 reaches from -2 to 2.
    constexpr Bounds(const Vector3& center, const Vector3& size) : center_(center), extents_(size * 0.5f) {}

    Vector3 center() const { return center_; }
    // Moves the box without resizing it, while set_min and set_max change both centre and extents.
    void set_center(const Vector3& v) { center_ = v; }
    Vector3 extents() const { return extents_; }
    void set_extents(const Vector3& v) { extents_ = v; }
    Vector3 size() const { return extents_ * 2.0f; }
    // Resizes about the centre, so both opposite faces move.
    void set_size(const Vector3& v) { extents_ = v * 0.5f; }
    Vector3 min() const { return center_ - extents_; }
    Vector3 max() const { return center_ + extents_; }
    // The other corner is worked out before SetMinMax changes anything, so it stays in place up to
    // rounding.
    void set_min(const Vector3& v) { SetMinMax(v, max()); }
    void set_max(const Vector3& v) { SetMinMax(min(), v); }

    void SetMinMax(const Vector3& min, const Vector3& max);
    void Encapsulate(const Vector3& point);
    // To add a whole box; the point overload takes in a single position.
    void Encapsulate(const Bounds& bounds);
    void Expand(float amount);
    void Expand(const Vector3& amount);
    bool Contains(const Vector3& point) const;
    bool Intersects(const Bounds& other) const;
    bool IntersectRay(const Ray& ray) const;
    // distance is where the ray enters, or 0 if it starts inside the box.
    bool IntersectRay(const Ray& ray, float& distance) const;
    Vector3 ClosestPoint(const Vector3& point) const;
    float SqrDistance(const Vector3& point) const;

    std::string ToString() const;
};

inline bool operator==(const Bounds& a, const Bounds& b) { return a.center_ == b.center_ && a.extents_ == b.extents_; }
inline bool operator!=(const Bounds& a, const Bounds& b) { return !(a == b); }

// A start and a unit direction. Code that writes direction_ itself must keep it at unit length, or
// the distances from GetPoint and the ray tests stop being world units.
struct Ray {
    Vector3 origin_;
    Vector3 direction_;

    constexpr Ray() = default;
    // The direction is normalised.
    Ray(const Vector3& origin, const Vector3& direction) : origin_(origin), direction_(direction.normalized()) {}

    Vector3 origin() const { return origin_; }
    void set_origin(const Vector3& v) { origin_ = v; }
    Vector3 direction() const { return direction_; }
    void set_direction(const Vector3& v) { direction_ = v.normalized(); }
    // A negative distance gives a point behind the origin.
    Vector3 GetPoint(float distance) const { return origin_ + direction_ * distance; }

    std::string ToString() const;
};

// Holds the points p with Dot(normal, p) + distance = 0. The distance is therefore the negated
// offset along the normal: a floor at height 3 facing up has a distance of -3.
struct Plane {
    Vector3 normal_;
    float distance_ = 0.0f;

    constexpr Plane() = default;
    // Normalises the normal before taking the distance from the point, so inNormal may have any
    // non-zero length.
    Plane(const Vector3& inNormal, const Vector3& inPoint);
    Plane(const Vector3& inNormal, float d);
    Plane(const Vector3& a, const Vector3& b, const Vector3& c);

    Vector3 normal() const { return normal_; }
    // Stores the vector as given, unlike the constructors, so pass a unit vector. The distance is
    // left alone, which turns the plane about the world origin, not about a point on it.
    void set_normal(const Vector3& v) { normal_ = v; }
    float distance() const { return distance_; }
    void set_distance(float d) { distance_ = d; }
    // The same surface facing the other way: both fields change sign, so every signed distance
    // does too. Flip does this in place.
    Plane flipped() const;

    void SetNormalAndPosition(const Vector3& inNormal, const Vector3& inPoint);
    void Set3Points(const Vector3& a, const Vector3& b, const Vector3& c);
    void Flip();
    void Translate(const Vector3& translation) { distance_ += Vector3::Dot(normal_, translation); }
    static Plane Translate(Plane plane, const Vector3& translation);
    Vector3 ClosestPointOnPlane(const Vector3& point) const;
    // Positive on the side the normal points to: for the floor at height 3, a point at height 5
    // gives 5 - 3 = 2.
    float GetDistanceToPoint(const Vector3& point) const { return Vector3::Dot(normal_, point) + distance_; }
    // A point exactly on the plane is not on the positive side.
    bool GetSide(const Vector3& point) const { return GetDistanceToPoint(point) > 0.0f; }
    bool SameSide(const Vector3& inPt0, const Vector3& inPt1) const;
    // True when the ray hits the plane in front of its origin; enter is the distance along the
    // ray (negative when the plane is behind, 0 when parallel).
    bool Raycast(const Ray& ray, float& enter) const;

    std::string ToString() const;
};

}  // namespace Engine
