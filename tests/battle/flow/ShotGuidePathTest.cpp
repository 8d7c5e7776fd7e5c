// The guide path swept through the collision world: a wall bends it where the ball would bounce,
// the drawn segment ending at the wall; an artillery arc lands its marker at the first ground
// crossing and stays inside the side band; the strip mesh matches values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "../../engine/physics/PhysicsFixture.h"
#include "battle/flow/ShotGuidePath.h"

namespace {

using Engine::Vector2;
using Engine::Vector3;
using Ovani::BallSkillShotType;
using Ovani::Battle::ShotGuidePath;
using physics_test::Near;

class ShotGuidePathTest : public physics_test::PhysicsTest {
protected:
    ShotGuidePathTest() {
        ball = Object("ball", {0, 0, 0});
        Sphere(ball, 0.2f);
        body = ball->AddComponent<Engine::Rigidbody>();
        body->isKinematic = true;
        // The right side wall, its inner face at x = 2.
        wall = Object("wall", {2.5f, 0, 10});
        Box(wall, {1, 2, 40});
        wall->set_tag("Wall");
    }
    ShotGuidePath::Aim Aim(float angle, BallSkillShotType mode = BallSkillShotType::Normal) {
        ShotGuidePath::Aim a;
        a.angle = angle;
        a.mode = mode;
        a.body = body;
        return a;
    }
    Engine::SceneObject* ball = nullptr;
    Engine::SceneObject* wall = nullptr;
    Engine::Rigidbody* body = nullptr;
    ShotGuidePath guide;
};

TEST_F(ShotGuidePathTest, AWallEndsTheDrawnSegmentAndTheRestGoesOnReflected) {
    const auto path = guide.Simulated(Aim(45));
    ASSERT_TRUE(path);
    // The start and one point per step.
    ASSERT_EQ(path->size(), 26u);
    const float d = 0.5f * std::sqrt(0.5f);  // one step along each axis
    for (int i = 0; i <= 4; ++i) EXPECT_TRUE(Near((*path)[i], {d * i, 0, d * i}, 1e-4f)) << i;
    // The sweep from the fifth point meets the wall face at (2, 0, 1.8); that point moves along
    // the old line to its distance from the point before.
    const Vector3 base{4 * d, 0, 4 * d};
    const float reach = Vector3::Distance(base, {2, 0, 1.8f});
    EXPECT_TRUE(Near((*path)[5], base + Vector3(1, 0, 1).normalized() * reach, 2e-3f));
    // From the wall, the reflected step: x shrinks, z grows, and nothing crosses the wall again
    // (the next sweep starts off the wall it has just left).
    EXPECT_TRUE(Near((*path)[6], {2 - d, 0, 1.8f + d}, 2e-3f));
    for (size_t i = 7; i < path->size(); ++i) {
        EXPECT_NEAR((*path)[i].x - (*path)[i - 1].x, -d, 1e-3f) << i;
        EXPECT_NEAR((*path)[i].z - (*path)[i - 1].z, d, 1e-3f) << i;
    }
    EXPECT_EQ(guide.mesh().vertexCount(), 25 * 4);
    EXPECT_TRUE(guide.stripVisible());
}

TEST_F(ShotGuidePathTest, OnlyWallsBendThePathAndThePlacementObjectsLetItThrough) {
    guide.isPlacementObject = [&](const Engine::Collider& c) { return c.sceneObject() == wall; };
    const auto through = guide.Simulated(Aim(45));
    ASSERT_TRUE(through);
    EXPECT_TRUE(Near(through->back(), {25 * 0.5f * std::sqrt(0.5f), 0, 25 * 0.5f * std::sqrt(0.5f)}, 1e-3f));

    guide.isPlacementObject = nullptr;
    wall->set_tag("Untagged");
    const auto straight = guide.Simulated(Aim(0));
    ASSERT_TRUE(straight);
    EXPECT_NEAR(Vector3::Distance(straight->front(), straight->back()), 12.5f, 1e-4f);
}

TEST_F(ShotGuidePathTest, AimOutOfRangeStopsTheGuideAndTheSoundPlaysEveryFiveDegrees) {
    int sounds = 0, stops = 0;
    guide.playGuideSound = [&] { ++sounds; };
    guide.sendStopSimulated = [&] { ++stops; };
    for (float angle : {10.0f, 12.0f, 14.9f, 15.0f, 101.0f, 15.0f}) guide.Simulated(Aim(angle));
    EXPECT_EQ(sounds, 3);  // 10, 15, and 15 again once the aim left the range
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(guide.Simulated(Aim(-101)));
    EXPECT_TRUE(guide.positionLists().empty());
    auto noBall = Aim(0);
    noBall.body = nullptr;
    EXPECT_FALSE(guide.Simulated(noBall));
}

TEST_F(ShotGuidePathTest, ArtilleryLandsItsMarkerAtTheFirstGroundCrossingInsideTheBand) {
    std::vector<Vector3> markers;
    guide.placeTargetMarker = [&](const Vector3& p) { markers.push_back(p); };
    auto aim = Aim(40, BallSkillShotType::Artillery);
    aim.pullLengthRate = 1;
    const auto path = guide.Simulated(aim);
    ASSERT_TRUE(path);
    // Lift 0.8, a tenth of gravity taken off each step: y = 0.8, 0.6, then -0.6 at step three.
    const Vector3 step = Engine::Quaternion::Euler(0, 40, 0) * Vector3::forward() * 0.8f;
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_TRUE(Near(markers[0], {3 * step.x, 0.05f, 3 * step.z}, 1e-4f));
    const auto& arc = guide.ArtilleryPositionArray();
    ASSERT_EQ(arc.size(), 4u);  // start, two points in the air, the landing point
    EXPECT_TRUE(Near(arc.back(), {3 * step.x, 0, 3 * step.z}, 1e-4f));
    for (const auto& p : *path) EXPECT_LE(std::fabs(p.x), 5.5f);
    EXPECT_GT(path->size(), 51u);  // the points below ground are recorded twice
}

TEST(ShotGuideStrip, VerticesBothUvChannelsAndTrianglesByHand) {
    ShotGuidePath guide;
    guide.UpdateMesh({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}}, false, BallSkillShotType::Normal);
    const auto& m = guide.mesh();
    const std::vector<Vector3> vertices{{-0.25f, 0, 0}, {0.25f, 0, 0}, {-0.25f, 0, 1}, {0.25f, 0, 1},
                                        {-0.25f, 0, 1}, {0.25f, 0, 1}, {-0.25f, 0, 2}, {0.25f, 0, 2}};
    ASSERT_EQ(m.vertices.size(), vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) EXPECT_TRUE(Near(m.vertices[i], vertices[i])) << i;
    const std::vector<Vector2> uv{{0, 0}, {1, 0}, {0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {1, 0.5f}, {0, 1}, {1, 1}};
    const std::vector<Vector2> uv2{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 1}, {1, 1}, {0, 2}, {1, 2}};
    EXPECT_EQ(m.uv, uv);
    EXPECT_EQ(m.uv2, uv2);
    EXPECT_EQ(m.triangles, (std::vector<int>{1, 0, 2, 2, 3, 1, 5, 4, 6, 6, 7, 5}));
    EXPECT_EQ(m.recalculateNormalsCount, 1);
    EXPECT_TRUE(Near(m.normals[0], {0, 1, 0}));

    // The special shot's width, off centre; the artillery arrows repeat three times over the
    // path, capped at one repeat per segment.
    guide.settings.lineWidthSP = 1.0f;
    guide.settings.leftWidthRate = 0.25f;
    guide.UpdateMesh({{0, 0, 0}, {1, 0, 0}}, true, BallSkillShotType::Artillery);
    EXPECT_TRUE(Near(guide.nodes()[0].PointLeft, {0, 0, 0.25f}));
    EXPECT_TRUE(Near(guide.nodes()[0].PointRight, {0, 0, -0.75f}));
    EXPECT_EQ(guide.mesh().uv2[3], Vector2(1, 1));

    // One point: no geometry; the strip fades out after a stop and hides at zero.
    guide.UpdateMesh({{0, 0, 0}}, false, BallSkillShotType::Normal);
    EXPECT_TRUE(guide.mesh().vertices.empty());
    for (int i = 0; i < 5; ++i) guide.UpdateTransparency(0.05f);
    EXPECT_EQ(guide.currentTransparencyGuide(), 1.0f);
    guide.StopSimulated();
    guide.UpdateTransparency(0.1f);
    EXPECT_TRUE(guide.stripVisible());
    guide.UpdateTransparency(0.1f);
    EXPECT_FALSE(guide.stripVisible());
}

}  // namespace
