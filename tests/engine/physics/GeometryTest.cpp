// An independent check of the collision geometry: a sampling reference (a dense grid of points
// over one shape, measured against the other with plain distance functions written here)
// against the overlap answer, the separating push and the cast distance, over thousands of
// seeded random shape pairs. Pairs too close to touching for the grid to tell are left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/Random.h"
#include "engine/physics/CastEarlyMiss.h"
#include "engine/physics/Geometry.h"

namespace {

using Engine::PhysicsGeometry::CastHit;
using Engine::PhysicsGeometry::CastResult;
using Engine::PhysicsGeometry::Contact;
using Engine::PhysicsGeometry::Flat;
using Engine::PhysicsGeometry::Prism;

constexpr int kGrid = 24;  // points along each side of a shape

// Signed distance from p to the footprint (negative inside).
float Distance(const Prism& s, float x, float z) {
    const float dx = x - s.centre.x, dz = z - s.centre.z;
    if (s.kind == Prism::Kind::Circle) return std::sqrt(dx * dx + dz * dz) - s.radius;
    const float lx = std::fabs(dx * s.axisX.x + dz * s.axisX.z) - s.half.x;
    const float lz = std::fabs(dx * s.axisZ.x + dz * s.axisZ.z) - s.half.z;
    const float ox = std::max(lx, 0.0f), oz = std::max(lz, 0.0f);
    return std::sqrt(ox * ox + oz * oz) + std::min(std::max(lx, lz), 0.0f);
}

struct Reference {
    float footprint;  // the least distance from a grid point of a to b (negative: they overlap)
    float height;     // minus the shared height (negative: they share some)
    float spacing;    // of a's grid
};

// a, moved by (mx, my, mz), against b.
Reference Sample(const Prism& a, const Prism& b, float mx = 0, float my = 0, float mz = 0) {
    Reference r{1e30f, std::max(a.yMin + my - b.yMax, b.yMin - (a.yMax + my)), 0};
    const bool circle = a.kind == Prism::Kind::Circle;
    const float ex = circle ? a.radius : a.half.x, ez = circle ? a.radius : a.half.z;
    r.spacing = 2.0f * std::max(ex, ez) / (kGrid - 1);
    for (int i = 0; i < kGrid; ++i) {
        for (int k = 0; k < kGrid; ++k) {
            const float u = -ex + 2.0f * ex * static_cast<float>(i) / (kGrid - 1);
            const float v = -ez + 2.0f * ez * static_cast<float>(k) / (kGrid - 1);
            float x = 0, z = 0;
            if (circle) {
                if (u * u + v * v > a.radius * a.radius) continue;
                x = a.centre.x + u;
                z = a.centre.z + v;
            } else {
                x = a.centre.x + a.axisX.x * u + a.axisZ.x * v;
                z = a.centre.z + a.axisX.z * u + a.axisZ.z * v;
            }
            r.footprint = std::min(r.footprint, Distance(b, x + mx, z + mz));
        }
    }
    if (circle) {  // the square grid stays inside the rim: sample the rim as well
        constexpr int kRim = 96;
        for (int i = 0; i < kRim; ++i) {
            const float t = 6.2831853f * static_cast<float>(i) / kRim;
            r.footprint = std::min(r.footprint, Distance(b, a.centre.x + mx + std::cos(t) * a.radius,
                                                         a.centre.z + mz + std::sin(t) * a.radius));
        }
    }
    return r;
}

// Clear answers only: both measures further from zero than the grid can blur.
bool Clear(const Reference& r) { return std::fabs(r.footprint) > r.spacing && std::fabs(r.height) > 0.02f; }
bool Overlaps(const Reference& r) { return r.footprint < 0 && r.height < 0; }

Prism RandomShape(Engine::Random& rng, float extent = 2.0f) {
    const Flat centre{rng.Range(-extent, extent), rng.Range(-extent, extent)};
    const float y = rng.Range(-1.0f, 1.0f);
    const float h = rng.Range(0.1f, 1.5f);
    if (rng.Range(0, 2) == 0) return Prism::Circle(centre, rng.Range(0.1f, 1.5f), y - h, y + h);
    const float angle = rng.Range(0.0f, 6.2831853f);
    return Prism::Rect(centre, {rng.Range(0.05f, 1.5f), rng.Range(0.05f, 1.5f)}, {std::sin(angle), std::cos(angle)},
                       y - h, y + h);
}

TEST(CollisionGeometry, OverlapAndPushAgreeWithASamplingReference) {
    Engine::Random rng(20240611);
    int checked = 0, overlapping = 0, pushes = 0;
    for (int n = 0; n < 4000; ++n) {
        const Prism a = RandomShape(rng);
        const Prism b = RandomShape(rng);
        const Reference ref = Sample(a, b);
        if (!Clear(ref)) continue;
        ++checked;
        Contact c;
        const bool hit = Engine::PhysicsGeometry::Overlap(a, b, &c);
        ASSERT_EQ(hit, Overlaps(ref)) << "pair " << n << ": footprint " << ref.footprint << ", height " << ref.height;
        EXPECT_EQ(Engine::PhysicsGeometry::Overlap(b, a), hit) << "pair " << n;
        if (!hit) continue;
        ++overlapping;
        EXPECT_NEAR(std::sqrt(c.normal.x * c.normal.x + c.normal.z * c.normal.z), 1.0f, 1e-5f);
        // The push: moved along the normal by a little more than the depth the footprints part;
        // by a little less they still overlap.
        const float margin = 2.0f * ref.spacing;
        const Reference parted = Sample(a, b, c.normal.x * (c.depth + margin), 0, c.normal.z * (c.depth + margin));
        EXPECT_GT(parted.footprint, 0.0f) << "pair " << n << ": pushed by " << c.depth << " they still overlap";
        if (c.depth > 2 * margin) {
            ++pushes;
            const Reference still = Sample(a, b, c.normal.x * (c.depth - margin), 0, c.normal.z * (c.depth - margin));
            EXPECT_LT(still.footprint, 0.0f) << "pair " << n << ": the depth " << c.depth << " is too large";
        }
        // The points lie on the outlines.
        EXPECT_NEAR(Distance(b, c.onSecond.x, c.onSecond.z), 0.0f, 1e-4f) << "pair " << n;
        EXPECT_NEAR(Distance(a, c.onFirst.x, c.onFirst.z), 0.0f, 1e-4f) << "pair " << n;
    }
    EXPECT_GT(checked, 3000);
    EXPECT_GT(overlapping, 800);
    EXPECT_GT(pushes, 300);
}

// A cast's distance is where the sampling reference first sees the shapes touch along the way:
// nothing clearly overlaps before it, and at it the shapes touch (at a side, or at a top or
// bottom).
TEST(CollisionGeometry, CastDistancesAgreeWithASamplingReference) {
    Engine::Random rng(777);
    int hits = 0, misses = 0, inside = 0;
    for (int n = 0; n < 400; ++n) {
        const Prism moving = RandomShape(rng, 4.0f);
        const Prism target = RandomShape(rng, 1.0f);
        // Roughly toward the target, so that about half the casts reach it.
        const float angle = std::atan2(target.centre.x - moving.centre.x, target.centre.z - moving.centre.z) +
                            rng.Range(-0.7f, 0.7f);
        const float climb = rng.Range(-0.4f, 0.4f);
        const Engine::Vector3 dir = Engine::Vector3(std::sin(angle), climb, std::cos(angle)).normalized();
        const float maxDistance = 5.0f;
        CastHit hit;
        const CastResult r = Engine::PhysicsGeometry::Cast(moving, dir, maxDistance, target, hit);
        const auto at = [&](float t) { return Sample(moving, target, dir.x * t, dir.y * t, dir.z * t); };
        const Reference start = at(0);
        if (r == CastResult::StartsInside) {
            if (Clear(start)) {
                EXPECT_TRUE(Overlaps(start)) << "pair " << n;
            }
            ++inside;
            continue;
        }
        const float end = r == CastResult::Hit ? hit.distance : maxDistance;
        const float spacing = start.spacing;
        constexpr int kSamples = 32;
        for (int k = 0; k <= kSamples; ++k) {
            const float t = (end - 2 * spacing) * static_cast<float>(k) / kSamples;
            if (t < 0) break;
            const Reference ref = at(t);
            if (Clear(ref)) {
                ASSERT_FALSE(Overlaps(ref)) << "pair " << n << " overlaps at " << t << " before " << end;
            }
        }
        if (r == CastResult::Miss) {
            ++misses;
            continue;
        }
        ++hits;
        const Reference touch = at(hit.distance);
        const bool side = touch.footprint >= -1e-4f && touch.footprint <= spacing && touch.height <= 1e-4f;
        const bool cap = std::fabs(touch.height) <= 1e-4f && touch.footprint <= spacing;
        EXPECT_TRUE(side || cap) << "pair " << n << " at " << hit.distance << ": footprint " << touch.footprint
                                 << ", height " << touch.height;
        EXPECT_NEAR(std::sqrt(hit.normal.x * hit.normal.x + hit.normal.y * hit.normal.y + hit.normal.z * hit.normal.z),
                    1.0f, 1e-5f);
        EXPECT_LE(Engine::Vector3::Dot(hit.normal, dir), 1e-5f) << "pair " << n << ": a normal along the motion";
        if (hit.normal.y == 0.0f) {
            EXPECT_NEAR(Distance(target, hit.point.x, hit.point.z), 0.0f, 1e-4f) << "pair " << n << ": off the side";
        } else {
            EXPECT_LE(Distance(target, hit.point.x, hit.point.z), 1e-4f) << "pair " << n << ": off the cap";
            EXPECT_EQ(hit.point.y, hit.normal.y > 0 ? target.yMax : target.yMin) << "pair " << n;
        }
    }
    EXPECT_GT(hits, 100);
    EXPECT_GT(misses, 100);
    EXPECT_GT(inside, 20);
}

// The early miss of a cast must never turn away a shape the exact cast meets: casts placed
// around the edge of the moving shape's path (beside it, past its end, grazing it), near the
// origin and far out where floats are coarse, answer as the exact cast does to the bit.
void ExpectSameCast(const Prism& moving, const Engine::Vector3& dir, float maxDistance, const Prism& target,
                    const char* what, int n, int& rejected, int& met) {
    CastHit fast, exact;
    const CastResult r = Engine::PhysicsGeometry::Cast(moving, dir, maxDistance, target, fast);
    const CastResult e = Engine::PhysicsGeometry::ExactCast(moving, dir, maxDistance, target, exact);
    ASSERT_EQ(r, e) << what << " " << n;
    if (Engine::PhysicsGeometry::SurelyMisses(moving, dir, maxDistance, target)) {
        ASSERT_EQ(e, CastResult::Miss) << what << " " << n << ": turned away a shape it meets";
        ++rejected;
    }
    if (e == CastResult::Miss) return;
    ++met;
    EXPECT_EQ(fast.distance, exact.distance) << what << " " << n;
    EXPECT_EQ(fast.point, exact.point) << what << " " << n;
    EXPECT_EQ(fast.normal, exact.normal) << what << " " << n;
}

TEST(CollisionGeometry, EarlyMissAgreesWithTheExactCastAtItsEdge) {
    Engine::Random rng(4242);
    int rejected = 0, met = 0;
    for (const float far : {0.0f, 1e3f, 3e4f}) {
        for (int n = 0; n < 3000; ++n) {
            Prism moving = RandomShape(rng);
            Prism target = RandomShape(rng);
            const float angle = rng.Range(0.0f, 6.2831853f);
            const Engine::Vector3 dir =
                Engine::Vector3(std::sin(angle), rng.Range(-0.2f, 0.2f), std::cos(angle)).normalized();
            const float maxDistance = rng.Range(0.0f, 6.0f);
            // The target beside the path, at its end or its start, its bounds from overlapping
            // by a little to clear by a few widths of the early miss's margin.
            const float along = rng.Range(-0.5f, 1.5f) * maxDistance;
            const Flat side{dir.z, -dir.x};
            const float reach = std::max(moving.maxX - moving.minX, moving.maxZ - moving.minZ) * 0.5f +
                                std::max(target.maxX - target.minX, target.maxZ - target.minZ) * 0.5f;
            const float clear = reach * rng.Range(0.9f, 1.6f) * (rng.Range(0, 2) == 0 ? 1.0f : -1.0f);
            const Flat at = moving.centre + Flat{dir.x, dir.z} * along + side * clear;
            const Flat by = at - target.centre + Flat{far, -far};
            target.centre = target.centre + by;
            target.minX += by.x, target.maxX += by.x, target.minZ += by.z, target.maxZ += by.z;
            moving.centre = moving.centre + Flat{far, -far};
            moving.minX += far, moving.maxX += far, moving.minZ -= far, moving.maxZ -= far;
            ExpectSameCast(moving, dir, maxDistance, target, "random", n, rejected, met);
        }
    }
    EXPECT_GT(rejected, 1000);
    EXPECT_GT(met, 400);

    // Cases at the edge itself.
    const Engine::Vector3 east(1, 0, 0);
    struct Case {
        const char* what;
        Prism moving;
        Engine::Vector3 dir;
        float maxDistance;
        Prism target;
        CastResult expected;
    };
    const float far = 2e4f;
    const Case cases[] = {
        {"met exactly at the end", Prism::Circle({0, 0}, 0.5f, 0, 1), east, 4.0f, Prism::Circle({5, 0}, 0.5f, 0, 1),
         CastResult::Hit},
        {"a step short of the end", Prism::Circle({0, 0}, 0.5f, 0, 1), east, 3.999f,
         Prism::Circle({5, 0}, 0.5f, 0, 1), CastResult::Miss},
        {"a ray grazing a thin post far out", Prism::Point({far, 0.5f, far}), east, 10.0f,
         Prism::Circle({far + 5, far + 0.0099f}, 0.01f, 0, 1), CastResult::Hit},
        {"a ray just wide of it", Prism::Point({far, 0.5f, far}), east, 10.0f,
         Prism::Circle({far + 5, far + 0.02f}, 0.01f, 0, 1), CastResult::Miss},
        {"a box along a turned wall", Prism::Rect({0, 0}, {0.5f, 0.5f}, {0, 1}, 0, 1), east, 8.0f,
         Prism::Rect({4, 0.9f}, {3, 0.5f}, {0.05f, 1}, 0, 1), CastResult::Hit},
        {"a long way off", Prism::Circle({0, 0}, 0.5f, 0, 1), east, 4.0f, Prism::Circle({0, 30}, 0.5f, 0, 1),
         CastResult::Miss},
        {"no end to the path", Prism::Circle({0, 0}, 0.5f, 0, 1), east, std::numeric_limits<float>::infinity(),
         Prism::Circle({100, 0}, 0.5f, 0, 1), CastResult::Hit},
        {"starting inside", Prism::Circle({0, 0}, 0.5f, 0, 1), east, 0.0f, Prism::Circle({0.5f, 0}, 0.5f, 0, 1),
         CastResult::StartsInside},
    };
    int n = 0;
    for (const Case& c : cases) {
        CastHit hit;
        EXPECT_EQ(Engine::PhysicsGeometry::Cast(c.moving, c.dir, c.maxDistance, c.target, hit), c.expected) << c.what;
        ExpectSameCast(c.moving, c.dir, c.maxDistance, c.target, c.what, n++, rejected, met);
    }
    // A number that is not finite is never turned away early.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(Engine::PhysicsGeometry::SurelyMisses(Prism::Circle({0, 0}, 0.5f, 0, 1), Engine::Vector3(nan, 0, 0),
                                                        4.0f, Prism::Circle({0, 30}, 0.5f, 0, 1)));
    EXPECT_FALSE(Engine::PhysicsGeometry::SurelyMisses(Prism::Circle({0, 0}, 0.5f, 0, 1), east,
                                                        std::numeric_limits<float>::infinity(),
                                                        Prism::Circle({0, 30}, 0.5f, 0, 1)));
}

// How far a footprint reaches from its centre along the unit `a`.
float ReachAlong(const Prism& p, Flat a) {
    if (p.kind == Prism::Kind::Circle) return p.radius;
    return std::fabs(Engine::PhysicsGeometry::Dot(p.axisX, a)) * p.half.x +
           std::fabs(Engine::PhysicsGeometry::Dot(p.axisZ, a)) * p.half.z;
}

Prism Moved(Prism p, Flat by) {
    p.centre = p.centre + by;
    p.minX += by.x, p.maxX += by.x, p.minZ += by.z, p.maxZ += by.z;
    return p;
}

// Long casts across the axes (a beam or a blade turned any way), whose bounds hold most of a
// field: the band the path sweeps turns away what lies beside it or past its ends, and nothing
// the exact cast meets. Targets sit around both edges of the band and both of its ends, from
// overlapping it a little to clear of it by a few margins, near the origin and out where floats
// are coarse; boxes turned with the path give faces parallel to it.
TEST(CollisionGeometry, EarlyMissOfALongPathAgreesWithTheExactCast) {
    Engine::Random rng(8086);
    int rejected = 0, met = 0, beside = 0;
    for (const float far : {0.0f, 40.0f, 3e3f}) {
        for (int n = 0; n < 4000; ++n) {
            const float angle = rng.Range(0.0f, 6.2831853f);
            const float rise = rng.Range(0, 3) == 0 ? rng.Range(-0.3f, 0.3f) : 0.0f;
            const Engine::Vector3 dir = Engine::Vector3(std::sin(angle), rise, std::cos(angle)).normalized();
            const Flat along{std::sin(angle), std::cos(angle)};
            const Flat across{-along.z, along.x};
            Prism moving = RandomShape(rng, 0.0f);
            Prism target = RandomShape(rng, 0.0f);
            if (rng.Range(0, 3) == 0) {  // a box turned with the path
                moving = Prism::Rect({}, {rng.Range(0.05f, 1.5f), rng.Range(0.05f, 1.5f)}, along, moving.yMin,
                                     moving.yMax);
            }
            if (rng.Range(0, 3) == 0) {
                target = Prism::Rect({}, {rng.Range(0.05f, 1.5f), rng.Range(0.05f, 1.5f)}, along, target.yMin,
                                     target.yMax);
            }
            const float maxDistance = rng.Range(10.0f, 120.0f);
            const float reachAcross = ReachAlong(moving, across) + ReachAlong(target, across);
            const float reachAhead = ReachAlong(moving, along) + ReachAlong(target, along);
            const float margin = 1e-2f * (1.0f + 2.0f * far + 2.0f * maxDistance);
            const float sign = rng.Range(0, 2) == 0 ? 1.0f : -1.0f;
            float ahead = 0.0f, side = 0.0f;
            switch (rng.Range(0, 5)) {
                case 0:  // grazing the path's band from inside
                    ahead = rng.Range(-0.2f, 1.2f) * maxDistance;
                    side = reachAcross * rng.Range(0.8f, 1.0f) * sign;
                    break;
                case 1:  // beside the path, around the edge of its band and its margin
                case 2:
                    ahead = rng.Range(-0.2f, 1.2f) * maxDistance;
                    side = (reachAcross + rng.Range(-0.05f, 3.0f) * margin) * sign;
                    ++beside;
                    break;
                case 3:  // behind its start
                    ahead = -reachAhead - rng.Range(-0.05f, 3.0f) * margin;
                    side = rng.Range(-1.0f, 1.0f) * reachAcross;
                    break;
                default:  // past its end
                    ahead = maxDistance + reachAhead + rng.Range(-0.05f, 3.0f) * margin;
                    side = rng.Range(-1.0f, 1.0f) * reachAcross;
                    break;
            }
            const Flat origin{far, -far};
            moving = Moved(moving, origin);
            target = Moved(target, origin + along * ahead + across * side);
            ExpectSameCast(moving, dir, maxDistance, target, "long", n, rejected, met);
        }
    }
    EXPECT_GT(beside, 4000);
    EXPECT_GT(rejected, 5000);
    EXPECT_GT(met, 1000);

    // The bounds of a diagonal path hold these; the band turns away only those beside it or past
    // its ends. A face along the path that touches it is left to the exact cast.
    const Engine::Vector3 diagonal = Engine::Vector3(1, 0, 1).normalized();
    const Flat d{diagonal.x, diagonal.z};
    const Flat side{-d.z, d.x};
    const Prism box = Prism::Rect({0, 0}, {0.5f, 0.5f}, d, 0, 1);
    const Prism beam = Prism::Rect({0, 0}, {0.5f, 0.5f}, {0, 1}, 0, 1);
    struct Case {
        const char* what;
        Prism moving;
        float maxDistance;
        Prism target;
        int expected;  // a CastResult, or -1 for either answer the exact cast gives
        bool early;
    };
    const Case cases[] = {
        {"a face along the path, touching", box, 40.0f, Prism::Rect(d * 10.0f + side, {0.5f, 0.5f}, d, 0, 1), -1,
         false},
        {"faces along the path, overlapping", box, 40.0f, Prism::Rect(d * 10.0f + side * 0.99f, {0.5f, 0.5f}, d, 0, 1),
         static_cast<int>(CastResult::Hit), false},
        {"well beside the path", box, 40.0f, Prism::Rect(d * 10.0f + side * 3.0f, {0.5f, 0.5f}, d, 0, 1),
         static_cast<int>(CastResult::Miss), true},
        {"in the path", beam, 40.0f, Prism::Circle({10.0f, 10.3f}, 0.5f, 0, 1), static_cast<int>(CastResult::Hit),
         false},
        {"behind the start", beam, 40.0f, Prism::Circle({-3.0f, -3.0f}, 0.5f, 0, 1),
         static_cast<int>(CastResult::Miss), true},
        {"past the end", beam, 10.0f, Prism::Circle({10.0f, 10.0f}, 0.5f, 0, 1), static_cast<int>(CastResult::Miss),
         true},
        {"starting inside", beam, 40.0f, Prism::Circle({0.3f, -0.2f}, 0.5f, 0, 1),
         static_cast<int>(CastResult::StartsInside), false},
        {"beside, above it", beam, 40.0f, Prism::Circle(d * 10.0f + side * 3.0f, 0.5f, 2, 3),
         static_cast<int>(CastResult::Miss), true},
    };
    int n = 0;
    for (const Case& c : cases) {
        CastHit hit;
        const CastResult r = Engine::PhysicsGeometry::Cast(c.moving, diagonal, c.maxDistance, c.target, hit);
        if (c.expected >= 0) {
            EXPECT_EQ(r, static_cast<CastResult>(c.expected)) << c.what;
        }
        EXPECT_EQ(Engine::PhysicsGeometry::SurelyMisses(c.moving, diagonal, c.maxDistance, c.target), c.early)
            << c.what;
        ExpectSameCast(c.moving, diagonal, c.maxDistance, c.target, c.what, n++, rejected, met);
    }
}

}  // namespace
