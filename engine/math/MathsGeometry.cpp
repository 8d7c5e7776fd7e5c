/*
 * Answers containment, overlap and ray questions for rectangles, boxes and planes. Box changes
 * mostly go through the min and max corners and are turned back into a centre and half size by
 * SetMinMax. Plane questions rest on the signed distance along the normal, which holds only while
 * that normal has unit length.
 */
#include "engine/math/MathsGeometry.h"

#include <cstdio>

namespace Engine {

namespace {
// Arguments beyond those the format uses are ignored, so one signature serves both callers. Text
// past 255 characters is cut.
std::string Fmt(const char* fmt, double a, double b, double c = 0, double d = 0, double e = 0, double f = 0) {
    char buf[256];
    std::snprintf(buf, sizeof buf, fmt, a, b, c, d, e, f);
    return buf;
}

// Moves the corner to the lower edge while covering the same area: x 5 with width -3 becomes x 2
// with width 3.
Rect Normalised(const Rect& r) {
    Rect n = r;
    if (n.width < 0) { n.x += n.width; n.width = -n.width; }
    if (n.height < 0) { n.y += n.height; n.height = -n.height; }
    return n;
}
}  // namespace

// ---- Rect ----
bool Rect::Contains(const Vector2& p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }

// Without allowInverse a rectangle of negative width or height contains nothing, as no value is
// both at or above xMin and below a smaller xMax.
bool Rect::Contains(const Vector3& point, bool allowInverse) const {
    if (!allowInverse) return Contains(point);
    return Normalised(*this).Contains(point);
}

// The comparisons are strict, so rectangles that only share an edge, such as 0..1 and 1..2, do not
// overlap.
bool Rect::Overlaps(const Rect& o) const {
    return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
}

bool Rect::Overlaps(const Rect& other, bool allowInverse) const {
    if (!allowInverse) return Overlaps(other);
    return Normalised(*this).Overlaps(Normalised(other));
}

// Lerp clamps, so coordinates outside 0..1 land on an edge.
Vector2 Rect::NormalizedToPoint(const Rect& r, const Vector2& n) {
    return {Mathf::Lerp(r.x, r.xMax(), n.x), Mathf::Lerp(r.y, r.yMax(), n.y)};
}

// Points outside are clamped to 0..1, and an axis of zero size gives 0.
Vector2 Rect::PointToNormalized(const Rect& r, const Vector2& p) {
    return {Mathf::InverseLerp(r.x, r.xMax(), p.x), Mathf::InverseLerp(r.y, r.yMax(), p.y)};
}

std::string Rect::ToString() const {
    return Fmt("(x:%.2f, y:%.2f, width:%.2f, height:%.2f)", x, y, width, height);
}

// ---- Bounds ----
void Bounds::SetMinMax(const Vector3& min, const Vector3& max) {
    // The extents come first because the centre is measured from them. The corners are not sorted:
    // a min above max leaves negative extents, and Contains then fails.
    extents_ = (max - min) * 0.5f;
    center_ = min + extents_;
}

// The box only grows, so to fit a set of points start with a zero-size box at the first of them.
void Bounds::Encapsulate(const Vector3& point) { SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point)); }

// Two opposite corners are enough, as the box is aligned to the axes.
void Bounds::Encapsulate(const Bounds& bounds) {
    Encapsulate(bounds.center_ - bounds.extents_);
    Encapsulate(bounds.center_ + bounds.extents_);
}

// The amount is added to the full size, half on each side: Expand(2) adds 1 to each extent. A
// negative amount shrinks the box.
void Bounds::Expand(float amount) {
    amount *= 0.5f;
    extents_ += Vector3(amount, amount, amount);
}

void Bounds::Expand(const Vector3& amount) { extents_ += amount * 0.5f; }

// Both ends count as inside, unlike Rect, whose upper edges are left out.
bool Bounds::Contains(const Vector3& p) const {
    Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

// Boxes that merely touch do intersect.
bool Bounds::Intersects(const Bounds& o) const {
    Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

bool Bounds::IntersectRay(const Ray& ray) const {
    float d;
    return IntersectRay(ray, d);
}

// Each axis gives the span of distances at which the ray is between that pair of faces; the ray
// hits where all three spans overlap. Spans of 2..6, 1..5 and 3..9 leave 3..5, a hit at 3. A miss
// sets distance to 0, so the return value must be checked.
bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    float tmin = -Mathf::Infinity, tmax = Mathf::Infinity;
    Vector3 lo = min(), hi = max(), o = ray.origin(), dir = ray.direction();
    for (int i = 0; i < 3; ++i) {
        // Along an axis the ray does not move on, dividing would give infinities or NaN. Such an
        // axis misses if the origin is outside its faces and otherwise sets no limit.
        if (std::fabs(dir[i]) < 1e-12f) {
            if (o[i] < lo[i] || o[i] > hi[i]) {
                distance = 0.0f;
                return false;
            }
            continue;
        }
        float t1 = (lo[i] - o[i]) / dir[i];
        float t2 = (hi[i] - o[i]) / dir[i];
        // A ray heading down the axis meets the upper face first.
        if (t1 > t2) std::swap(t1, t2);
        tmin = Mathf::Max(tmin, t1);
        tmax = Mathf::Min(tmax, t2);
    }
    // A negative tmax puts the whole box behind the origin; tmin above tmax means the spans never
    // overlap.
    if (tmax < 0.0f || tmin > tmax) {
        distance = 0.0f;
        return false;
    }
    // From inside the box the hit is at the origin.
    distance = Mathf::Max(tmin, 0.0f);
    return true;
}

// Clamps each coordinate to the box, so a point inside comes back itself and SqrDistance gives 0
// for it.
Vector3 Bounds::ClosestPoint(const Vector3& p) const { return Vector3::Max(min(), Vector3::Min(max(), p)); }

float Bounds::SqrDistance(const Vector3& p) const { return (ClosestPoint(p) - p).sqrMagnitude(); }

std::string Bounds::ToString() const {
    return "Center: " + center_.ToString() + ", Extents: " + extents_.ToString();
}

// ---- Ray ----
std::string Ray::ToString() const { return "Origin: " + origin_.ToString() + ", Dir: " + direction_.ToString(); }

// ---- Plane ----
Plane::Plane(const Vector3& inNormal, const Vector3& inPoint)
    : normal_(inNormal.normalized()), distance_(-Vector3::Dot(normal_, inPoint)) {}

// d is kept as given even when the normal is rescaled, so it must be measured along the unit
// normal.
Plane::Plane(const Vector3& inNormal, float d) : normal_(inNormal.normalized()), distance_(d) {}

Plane::Plane(const Vector3& a, const Vector3& b, const Vector3& c) { Set3Points(a, b, c); }

Plane Plane::flipped() const {
    Plane p;
    p.normal_ = -normal_;
    p.distance_ = -distance_;
    return p;
}

void Plane::SetNormalAndPosition(const Vector3& inNormal, const Vector3& inPoint) {
    normal_ = inNormal.normalized();
    distance_ = -Vector3::Dot(normal_, inPoint);
}

// The order of the points picks the facing: (0,0,0), (1,0,0), (0,1,0) gives +z, and swapping the
// last two gives -z. Points on one line define no plane.
void Plane::Set3Points(const Vector3& a, const Vector3& b, const Vector3& c) {
    normal_ = Vector3::Cross(b - a, c - a).normalized();
    distance_ = -Vector3::Dot(normal_, a);
}

void Plane::Flip() {
    normal_ = -normal_;
    distance_ = -distance_;
}

Plane Plane::Translate(Plane plane, const Vector3& translation) {
    plane.Translate(translation);
    return plane;
}

// Steps back along the normal by the signed distance, which works from either side.
Vector3 Plane::ClosestPointOnPlane(const Vector3& point) const {
    float d = Vector3::Dot(normal_, point) + distance_;
    return point - normal_ * d;
}

bool Plane::SameSide(const Vector3& a, const Vector3& b) const {
    float d0 = GetDistanceToPoint(a), d1 = GetDistanceToPoint(b);
    // A point exactly on the plane counts with the negative side, in line with GetSide.
    return (d0 > 0.0f && d1 > 0.0f) || (d0 <= 0.0f && d1 <= 0.0f);
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    float vdot = Vector3::Dot(ray.direction(), normal_);
    // Solves Dot(normal, origin + t * direction) + distance = 0 for t. From height 5 straight down
    // onto the ground plane, ndot is -5 and vdot -1, so enter is 5.
    float ndot = -Vector3::Dot(ray.origin(), normal_) - distance_;
    if (Mathf::Approximately(vdot, 0.0f)) {
        enter = 0.0f;
        return false;
    }
    enter = ndot / vdot;
    // An origin lying on the plane gives 0 and so counts as no hit.
    return enter > 0.0f;
}

std::string Plane::ToString() const {
    return Fmt("(normal:(%.1f, %.1f, %.1f), distance:%.1f)", normal_.x, normal_.y, normal_.z, distance_);
}

}  // namespace Engine
