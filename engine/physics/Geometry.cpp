#include "engine/physics/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/CastEarlyMiss.h"

namespace Engine::PhysicsGeometry {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

Flat Unit(Flat a) {
    const float len = std::sqrt(Dot(a, a));
    return len > 0.0f ? Flat{a.x / len, a.z / len} : Flat{0.0f, 1.0f};
}

Flat ToWorld(const Prism& r, Flat local) { return r.centre + r.axisX * local.x + r.axisZ * local.z; }
Flat ToLocal(const Prism& r, Flat p) {
    const Flat d = p - r.centre;
    return {Dot(d, r.axisX), Dot(d, r.axisZ)};
}

void SetBounds(Prism& p) {
    float ex = 0.0f, ez = 0.0f;
    if (p.kind == Prism::Kind::Circle) {
        ex = ez = p.radius;
    } else {
        ex = std::fabs(p.axisX.x) * p.half.x + std::fabs(p.axisZ.x) * p.half.z;
        ez = std::fabs(p.axisX.z) * p.half.x + std::fabs(p.axisZ.z) * p.half.z;
    }
    p.minX = p.centre.x - ex;
    p.maxX = p.centre.x + ex;
    p.minZ = p.centre.z - ez;
    p.maxZ = p.centre.z + ez;
}

bool HeightsOverlap(const Prism& a, const Prism& b) { return a.yMin < b.yMax && b.yMin < a.yMax; }

float SharedMiddle(float aMin, float aMax, float bMin, float bMax) {
    return (std::max(aMin, bMin) + std::min(aMax, bMax)) * 0.5f;
}

// Corners of a rectangle, counter-clockwise.
void Corners(const Prism& r, Flat out[4]) {
    out[0] = ToWorld(r, {-r.half.x, -r.half.z});
    out[1] = ToWorld(r, {r.half.x, -r.half.z});
    out[2] = ToWorld(r, {r.half.x, r.half.z});
    out[3] = ToWorld(r, {-r.half.x, r.half.z});
}

bool CircleCircle(const Prism& a, const Prism& b, Contact* c) {
    const Flat d = a.centre - b.centre;
    const float reach = a.radius + b.radius;
    const float d2 = Dot(d, d);
    if (!(d2 < reach * reach)) return false;
    if (c) {
        const float dist = std::sqrt(d2);
        // Centres that coincide give no direction: the first is pushed toward +z.
        c->normal = dist > 0.0f ? Flat{d.x / dist, d.z / dist} : Flat{0.0f, 1.0f};
        c->depth = reach - dist;
        c->onSecond = b.centre + c->normal * b.radius;
        c->onFirst = a.centre - c->normal * a.radius;
    }
    return true;
}

// A circle (a) against a rectangle (b).
bool CircleRect(const Prism& a, const Prism& b, Contact* c) {
    const Flat p = ToLocal(b, a.centre);
    const Flat q{std::clamp(p.x, -b.half.x, b.half.x), std::clamp(p.z, -b.half.z, b.half.z)};
    const Flat d = p - q;
    const float d2 = Dot(d, d);
    if (d2 > 0.0f) {  // the centre is outside the rectangle
        if (!(d2 < a.radius * a.radius)) return false;
        if (c) {
            const float dist = std::sqrt(d2);
            c->normal = b.axisX * (d.x / dist) + b.axisZ * (d.z / dist);
            c->depth = a.radius - dist;
            c->onSecond = ToWorld(b, q);
            c->onFirst = a.centre - c->normal * a.radius;
        }
        return true;
    }
    // The centre is inside: out through the nearest side.
    const float dx = b.half.x - std::fabs(p.x);
    const float dz = b.half.z - std::fabs(p.z);
    const bool sideX = dx <= dz;
    const float depth = a.radius + (sideX ? dx : dz);
    if (!(depth > 0.0f)) return false;  // a point on the outline only touches
    if (c) {
        if (sideX) {
            const float s = p.x < 0.0f ? -1.0f : 1.0f;
            c->normal = b.axisX * s;
            c->onSecond = ToWorld(b, {s * b.half.x, p.z});
        } else {
            const float s = p.z < 0.0f ? -1.0f : 1.0f;
            c->normal = b.axisZ * s;
            c->onSecond = ToWorld(b, {p.x, s * b.half.z});
        }
        c->depth = depth;
        c->onFirst = a.centre - c->normal * a.radius;
    }
    return true;
}

struct FacePoints {
    Flat onReference;  // on the reference rectangle's face
    Flat onIncident;   // on the incident rectangle's edge
};

// The contact region of two overlapping rectangles whose separating axis is a face of `ref`
// with outward normal `m` (refAxisX: the face is across ref's local x). The incident edge of
// `inc` is clipped to the reference face; the middle of what lies inside gives both points.
FacePoints ClipFace(const Prism& ref, bool refAxisX, Flat m, const Prism& inc) {
    const float faceOffset = refAxisX ? ref.half.x : ref.half.z;
    const Flat tangent = refAxisX ? ref.axisZ : ref.axisX;
    const float extent = refAxisX ? ref.half.z : ref.half.x;
    const Flat face = ref.centre + m * faceOffset;

    // The incident face: the one of `inc` that faces `m` the most.
    const float dx = Dot(inc.axisX, m);
    const float dz = Dot(inc.axisZ, m);
    const bool incAxisX = std::fabs(dx) >= std::fabs(dz);
    const Flat incAxis = incAxisX ? inc.axisX : inc.axisZ;
    const float incDot = incAxisX ? dx : dz;
    const Flat incNormal = incAxis * (incDot > 0.0f ? -1.0f : 1.0f);
    const Flat incTangent = incAxisX ? inc.axisZ : inc.axisX;
    const float incOffset = incAxisX ? inc.half.x : inc.half.z;
    const float incExtent = incAxisX ? inc.half.z : inc.half.x;
    const Flat edgeCentre = inc.centre + incNormal * incOffset;
    const Flat e1 = edgeCentre + incTangent * incExtent;
    const Flat e2 = edgeCentre - incTangent * incExtent;

    // Clip e1..e2 to the face's extent along the tangent.
    const float s1 = Dot(e1 - ref.centre, tangent);
    const float s2 = Dot(e2 - ref.centre, tangent);
    float lo = 0.0f, hi = 1.0f;
    if (s1 != s2) {
        const float la = (-extent - s1) / (s2 - s1);
        const float lb = (extent - s1) / (s2 - s1);
        lo = std::max(lo, std::min(la, lb));
        hi = std::min(hi, std::max(la, lb));
    }
    Flat points[2];
    int count = 0;
    if (lo <= hi) {
        points[count++] = e1 + (e2 - e1) * lo;
        points[count++] = e1 + (e2 - e1) * hi;
    } else {
        points[count++] = e1;
        points[count++] = e2;
    }
    // Keep the points below the face; if rounding left none, the deepest one.
    Flat sumInc{}, sumRef{};
    int kept = 0;
    int deepest = 0;
    float deepestSep = kInf;
    for (int k = 0; k < count; ++k) {
        const float sep = Dot(points[k] - face, m);
        if (sep < deepestSep) {
            deepestSep = sep;
            deepest = k;
        }
        if (sep < 0.0f) {
            sumInc = sumInc + points[k];
            sumRef = sumRef + (points[k] - m * sep);
            ++kept;
        }
    }
    if (kept == 0) {
        const Flat p = points[deepest];
        return {p - m * deepestSep, p};
    }
    const float inv = 1.0f / static_cast<float>(kept);
    return {sumRef * inv, sumInc * inv};
}

bool RectRect(const Prism& a, const Prism& b, Contact* c) {
    const Flat d = a.centre - b.centre;
    const Flat axes[4] = {a.axisX, a.axisZ, b.axisX, b.axisZ};
    float best = kInf;
    int bestAxis = 0;
    float bestSign = 1.0f;
    for (int k = 0; k < 4; ++k) {
        const Flat l = axes[k];
        const float ra = a.half.x * std::fabs(Dot(a.axisX, l)) + a.half.z * std::fabs(Dot(a.axisZ, l));
        const float rb = b.half.x * std::fabs(Dot(b.axisX, l)) + b.half.z * std::fabs(Dot(b.axisZ, l));
        const float dist = Dot(d, l);
        const float overlap = ra + rb - std::fabs(dist);
        if (!(overlap > 0.0f)) return false;
        if (overlap < best) {
            best = overlap;
            bestAxis = k;
            bestSign = dist < 0.0f ? -1.0f : 1.0f;
        }
    }
    if (!c) return true;
    const Flat n = axes[bestAxis] * bestSign;  // from b toward a
    c->normal = n;
    c->depth = best;
    if (bestAxis >= 2) {
        const FacePoints f = ClipFace(b, bestAxis == 2, n, a);
        c->onSecond = f.onReference;
        c->onFirst = f.onIncident;
    } else {
        const FacePoints f = ClipFace(a, bestAxis == 0, -n, b);
        c->onFirst = f.onReference;
        c->onSecond = f.onIncident;
    }
    return true;
}

Contact Swapped(const Contact& c) {
    Contact s = c;
    s.normal = -c.normal;
    s.onFirst = c.onSecond;
    s.onSecond = c.onFirst;
    return s;
}

// ---- casts: the moving centre's ray against the footprints' Minkowski sum ----

// The t of the ray c0 + v t strictly inside the height band.
bool HeightInterval(float aMin, float aMax, float vy, float bMin, float bMax, float& in, float& out) {
    if (vy == 0.0f) {
        if (!(aMin < bMax && aMax > bMin)) return false;
        in = -kInf;
        out = kInf;
        return true;
    }
    const float t0 = (bMin - aMax) / vy;
    const float t1 = (bMax - aMin) / vy;
    in = std::min(t0, t1);
    out = std::max(t0, t1);
    return in < out;
}

// Inside a convex polygon (counter-clockwise); the entry edge's outward normal.
bool PolygonInterval(const Flat* v, int n, Flat c0, Flat dir, float& in, float& out, Flat& normal) {
    in = -kInf;
    out = kInf;
    int entry = -1;
    for (int i = 0; i < n; ++i) {
        const Flat a = v[i];
        const Flat e = v[(i + 1) % n] - a;
        const Flat outward{e.z, -e.x};
        const float denom = Dot(outward, dir);
        const float dist = Dot(outward, c0 - a);  // > 0 outside this edge
        if (denom == 0.0f) {
            if (dist >= 0.0f) return false;
            continue;
        }
        const float t = -dist / denom;
        if (denom < 0.0f) {
            if (t > in) {
                in = t;
                entry = i;
            }
        } else {
            out = std::min(out, t);
        }
    }
    if (!(in < out)) return false;
    if (entry >= 0) {
        const Flat e = v[(entry + 1) % n] - v[entry];
        normal = Unit({e.z, -e.x});
    }
    return true;
}

bool CircleInterval(Flat centre, float r, Flat c0, Flat dir, float& in, float& out, Flat& normal) {
    const Flat w = c0 - centre;
    const float a = Dot(dir, dir);
    const float c = Dot(w, w) - r * r;
    if (a == 0.0f) {
        if (!(c < 0.0f)) return false;
        in = -kInf;
        out = kInf;
        normal = Unit(w);
        return true;
    }
    const float b = Dot(w, dir);
    const float disc = b * b - a * c;
    if (!(disc > 0.0f)) return false;
    const float sq = std::sqrt(disc);
    in = (-b - sq) / a;
    out = (-b + sq) / a;
    normal = Unit(w + dir * in);
    return true;
}

// Inside the points within distance r of a convex polygon of n points (1: a point, 2: a
// segment): the union of the polygon, a band outside each edge and a disc at each corner.
bool RoundedInterval(const Flat* v, int n, float r, Flat c0, Flat dir, float& in, float& out, Flat& normal) {
    bool any = false;
    in = kInf;
    out = -kInf;
    const auto take = [&](float a, float b, Flat nrm) {
        if (!any || a < in) {
            in = a;
            normal = nrm;
        }
        out = std::max(out, b);
        any = true;
    };
    float a = 0.0f, b = 0.0f;
    Flat nrm;
    if (r > 0.0f) {
        for (int i = 0; i < n; ++i) {
            if (CircleInterval(v[i], r, c0, dir, a, b, nrm)) take(a, b, nrm);
        }
        if (n >= 2) {
            for (int i = 0; i < n; ++i) {
                const Flat p = v[i];
                const Flat q = v[(i + 1) % n];
                const Flat e = q - p;
                const Flat outward = Unit({e.z, -e.x}) * r;
                const Flat band[4] = {p, p + outward, q + outward, q};
                if (PolygonInterval(band, 4, c0, dir, a, b, nrm)) take(a, b, nrm);
            }
        }
    }
    if (n >= 3 && PolygonInterval(v, n, c0, dir, a, b, nrm)) take(a, b, nrm);
    return any;
}

// Convex hull, counter-clockwise, without collinear points; returns the count (in place).
int Hull(Flat* pts, int n) {
    std::sort(pts, pts + n, [](Flat p, Flat q) { return p.x < q.x || (p.x == q.x && p.z < q.z); });
    Flat h[32];
    int k = 0;
    for (int i = 0; i < n; ++i) {
        while (k >= 2 && Cross(h[k - 1] - h[k - 2], pts[i] - h[k - 2]) <= 0.0f) --k;
        h[k++] = pts[i];
    }
    for (int i = n - 2, lower = k + 1; i >= 0; --i) {
        while (k >= lower && Cross(h[k - 1] - h[k - 2], pts[i] - h[k - 2]) <= 0.0f) --k;
        h[k++] = pts[i];
    }
    const int count = n > 1 ? k - 1 : n;
    std::copy(h, h + count, pts);
    return count;
}

}  // namespace

void Prism::SetCircle(Flat c, float r, float y0, float y1) {
    kind = Kind::Circle;
    centre = c;
    radius = r;
    half = {};
    axisX = {1.0f, 0.0f};
    axisZ = {0.0f, 1.0f};
    yMin = y0;
    yMax = y1;
    SetBounds(*this);
}

void Prism::SetRect(Flat c, Flat h, Flat forward, float y0, float y1) {
    kind = Kind::Rect;
    centre = c;
    radius = 0.0f;
    half = h;
    axisZ = Unit(forward);
    axisX = {axisZ.z, -axisZ.x};
    yMin = y0;
    yMax = y1;
    SetBounds(*this);
}

Prism Prism::Circle(Flat centre, float radius, float yMin, float yMax) {
    Prism p;
    p.SetCircle(centre, radius, yMin, yMax);
    return p;
}

Prism Prism::Rect(Flat centre, Flat half, Flat forward, float yMin, float yMax) {
    Prism p;
    p.SetRect(centre, half, forward, yMin, yMax);
    return p;
}

// The bounds are the centre give or take sizes scaled by the axes: a coordinate, size or axis
// that is not finite leaves a bound that is not either, and so does their sum (which also turns
// away bounds so far out, beyond 1e37, that adding them overflows).
bool Prism::finite() const { return std::isfinite(minX + maxX + minZ + maxZ + yMin + yMax); }

bool Overlap(const Prism& a, const Prism& b, Contact* contact) {
    if (!HeightsOverlap(a, b)) return false;
    bool hit = false;
    if (a.kind == Prism::Kind::Circle && b.kind == Prism::Kind::Circle) {
        hit = CircleCircle(a, b, contact);
    } else if (a.kind == Prism::Kind::Circle) {
        hit = CircleRect(a, b, contact);
    } else if (b.kind == Prism::Kind::Circle) {
        Contact swapped;
        hit = CircleRect(b, a, contact ? &swapped : nullptr);
        if (hit && contact) *contact = Swapped(swapped);
    } else {
        hit = RectRect(a, b, contact);
    }
    if (hit && contact) contact->y = SharedMiddle(a.yMin, a.yMax, b.yMin, b.yMax);
    return hit;
}

Flat ClosestPoint(const Prism& prism, Flat p) {
    if (prism.kind == Prism::Kind::Circle) {
        const Flat d = p - prism.centre;
        const float d2 = Dot(d, d);
        if (d2 <= prism.radius * prism.radius) return p;
        const float dist = std::sqrt(d2);
        return prism.centre + Flat{d.x / dist, d.z / dist} * prism.radius;
    }
    const Flat l = ToLocal(prism, p);
    return ToWorld(prism, {std::clamp(l.x, -prism.half.x, prism.half.x), std::clamp(l.z, -prism.half.z, prism.half.z)});
}

namespace {

// The footprint's half extents along world x and z, from the fields the exact cast reads (not
// the stored bounds, which a shape moved by hand may not have kept up), never less than what
// it makes of them: a negative radius counts as none, a negative half size as its size.
Flat Extents(const Prism& p) {
    if (p.kind == Prism::Kind::Circle) {
        const float r = std::max(p.radius, 0.0f);  // a NaN stays one
        return {r, r};
    }
    const float hx = std::fabs(p.half.x), hz = std::fabs(p.half.z);
    return {std::fabs(p.axisX.x) * hx + std::fabs(p.axisZ.x) * hz, std::fabs(p.axisX.z) * hx + std::fabs(p.axisZ.z) * hz};
}

// Relative to the sizes in play: the exact cast is off by a few float steps of them where it
// is plain, and by about the square root of one (2.4e-4) where a path grazes a circle, whose
// entry comes from a difference of squares. Forty times that leaves no doubt.
constexpr float kRejectMargin = 1e-2f;

// How far the footprint reaches from its centre along the unit `a`: a circle its radius, a
// rectangle its corners' furthest projection, from the fields the exact cast reads.
float Reach(const Prism& p, Flat a) {
    if (p.kind == Prism::Kind::Circle) return std::max(p.radius, 0.0f);
    return std::fabs(Dot(p.axisX, a)) * std::fabs(p.half.x) + std::fabs(Dot(p.axisZ, a)) * std::fabs(p.half.z);
}

// Below this length of the direction on the ground a cast moves mostly up or down, and the
// band along its path is left to the bounds' test.
constexpr float kFlatPathMin = 1e-3f;

}  // namespace

CastPath::CastPath(const Prism& moving, const Vector3& direction, float maxDistance)
    : moving_(moving), direction_(direction), maxDistance_(maxDistance) {
    const Flat me = Extents(moving);
    const float runX = direction.x * maxDistance;
    const float runZ = direction.z * maxDistance;
    // The moving centre's path from t = 0 to maxDistance, then the footprint's bounds along it.
    lo_[0] = moving.centre.x + std::min(0.0f, runX) - me.x;
    hi_[0] = moving.centre.x + std::max(0.0f, runX) + me.x;
    lo_[1] = moving.centre.z + std::min(0.0f, runZ) - me.z;
    hi_[1] = moving.centre.z + std::max(0.0f, runZ) + me.z;
    movingPlace_ = 1.0f + std::fabs(moving.centre.x) + std::fabs(moving.centre.z) + me.x + me.z;
    run_ = std::fabs(runX) + std::fabs(runZ);

    // A path across the axes has bounds far wider than itself: the band it sweeps, across the
    // direction and along it, is tested too (SurelyMisses).
    const float len = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    if (!std::isfinite(maxDistance) || !(len > kFlatPathMin)) return;
    banded_ = true;
    along_ = {direction.x / len, direction.z / len};
    across_ = {-along_.z, along_.x};
    movingAcross_ = Reach(moving, across_);
    movingAlong_ = Reach(moving, along_);
    groundRun_ = maxDistance * len;
}

bool CastPath::SurelyMisses(const Prism& target) const {
    const Flat te = Extents(target);
    const float gapX = std::max(target.centre.x - te.x - hi_[0], lo_[0] - (target.centre.x + te.x));
    const float gapZ = std::max(target.centre.z - te.z - hi_[1], lo_[1] - (target.centre.z + te.z));
    // The sizes and positions in play, then with the path's run.
    const float place = movingPlace_ + std::fabs(target.centre.x) + std::fabs(target.centre.z) + te.x + te.z;
    const float scale = place + run_;
    // A number that is not finite makes a comparison false, or the margin infinite.
    if (gapX > scale * kRejectMargin || gapZ > scale * kRejectMargin) return true;
    if (!banded_) return false;

    // The moving centre's line meets target ⊕ (−moving) only within the two shapes' reaches
    // across it, and only at distances within their reaches along it. Across, the exact cast's
    // rounding is of the sizes and positions in play, not of how far the path goes; along, of
    // the distance too.
    const Flat w = target.centre - moving_.centre;
    const float acrossGap = std::fabs(Dot(w, across_)) - movingAcross_ - Reach(target, across_);
    if (acrossGap > place * kRejectMargin) return true;
    const float ahead = Dot(w, along_);
    const float reachAlong = movingAlong_ + Reach(target, along_);
    const float margin = (place + maxDistance_) * kRejectMargin;
    return ahead + reachAlong < -margin || ahead - reachAlong > groundRun_ + margin;
}

CastResult CastPath::Cast(const Prism& target, CastHit& hit) const {
    // Most targets of a sweep are far off its path: no hull, no interval for them. The exact
    // cast leaves `hit` as it is on a miss, so the early answer is the same in every way.
    if (SurelyMisses(target)) return CastResult::Miss;
    return ExactCast(moving_, direction_, maxDistance_, target, hit);
}

bool SurelyMisses(const Prism& moving, const Vector3& direction, float maxDistance, const Prism& target) {
    return CastPath(moving, direction, maxDistance).SurelyMisses(target);
}

CastResult Cast(const Prism& moving, const Vector3& direction, float maxDistance, const Prism& target, CastHit& hit) {
    return CastPath(moving, direction, maxDistance).Cast(target, hit);
}

CastResult ExactCast(const Prism& moving, const Vector3& direction, float maxDistance, const Prism& target,
                     CastHit& hit) {
    float yIn = 0.0f, yOut = 0.0f;
    if (!HeightInterval(moving.yMin, moving.yMax, direction.y, target.yMin, target.yMax, yIn, yOut))
        return CastResult::Miss;

    // The moving centre is inside target ⊕ (−moving) exactly while the footprints overlap.
    Flat core[16];
    int n = 0;
    float r = 0.0f;
    const bool movingCircle = moving.kind == Prism::Kind::Circle;
    const bool targetCircle = target.kind == Prism::Kind::Circle;
    if (movingCircle && targetCircle) {
        core[n++] = target.centre;
        r = moving.radius + target.radius;
    } else if (movingCircle) {
        Corners(target, core);
        n = 4;
        r = moving.radius;
    } else {
        Flat m[4];
        Corners(moving, m);
        if (targetCircle) {
            for (int i = 0; i < 4; ++i) core[n++] = target.centre - (m[i] - moving.centre);
            r = target.radius;
        } else {
            Flat t[4];
            Corners(target, t);
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j) core[n++] = t[i] - (m[j] - moving.centre);
            n = Hull(core, n);
        }
    }
    const Flat c0 = moving.centre;
    const Flat dir{direction.x, direction.z};
    float xzIn = 0.0f, xzOut = 0.0f;
    Flat normal;
    if (!RoundedInterval(core, n, r, c0, dir, xzIn, xzOut, normal)) return CastResult::Miss;

    const float in = std::max(yIn, xzIn);
    const float out = std::min(yOut, xzOut);
    if (!(in < out) || !(out > 0.0f)) return CastResult::Miss;
    if (in <= 0.0f) return CastResult::StartsInside;
    if (in > maxDistance) return CastResult::Miss;

    hit.distance = in;
    const Flat at = ClosestPoint(target, c0 + dir * in);
    if (yIn > xzIn) {  // through the top or the bottom
        const bool fromBelow = direction.y > 0.0f;
        hit.normal = Vector3(0.0f, fromBelow ? -1.0f : 1.0f, 0.0f);
        hit.point = Vector3(at.x, fromBelow ? target.yMin : target.yMax, at.z);
    } else {
        hit.normal = Vector3(normal.x, 0.0f, normal.z);
        const float y = SharedMiddle(moving.yMin + direction.y * in, moving.yMax + direction.y * in, target.yMin,
                                     target.yMax);
        hit.point = Vector3(at.x, y, at.z);
    }
    return CastResult::Hit;
}

}  // namespace Engine::PhysicsGeometry
