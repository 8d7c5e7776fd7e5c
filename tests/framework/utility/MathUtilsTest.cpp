/*
 * Checks the numeric and geometric helpers: wrapping, rounding, division with a fallback, segment
 * intersection, curves, easing and picking a point on a horizontal plane from a screen position.
 * Most tests are pure calls compared with values worked out by hand. The picking tests need a live
 * World, a fixed screen resolution and a camera, which PlanePickTest sets up for each of them.
 */
#include "framework/utility/MathUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/device/Screen.h"
#include "engine/scene/Transform.h"
#include "engine/core/World.h"
#include "framework/utility/BezierCurve.h"
#include "framework/utility/EasingRate.h"

using Engine::Vector3;
using Framework::Utility::MathUtils;

namespace {

TEST(MathUtils, AngleAndIntegerTables) {
    struct FloatCase {
        float in, out;
    };
    // Only angles above 180 are brought down: 180.5 - 360 = -179.5, while 180 itself and -270 stay
    // as they are.
    for (const FloatCase& c : {FloatCase{180, 180}, {180.5f, -179.5f}, {540, 180}, {-270, -270}, {0, 0}}) {
        EXPECT_FLOAT_EQ(MathUtils::ClampDeg(c.in), c.out) << c.in;
    }
    struct RepeatCase {
        int v, max, out;
    };
    // Negative values count back from max, so -5 gives 4 - 5 % 4 = 3, and the exact multiple -4
    // gives 4 instead of 0.
    for (const RepeatCase& c : {RepeatCase{-1, 4, 3}, {-5, 4, 3}, {-4, 4, 4}, {7, 4, 3}, {0, 4, 0}, {4, 4, 0}}) {
        EXPECT_EQ(MathUtils::Repeat(c.v, c.max), c.out) << c.v << " " << c.max;
    }
    // The magnitude of the smallest int does not fit in an int, so negating it as an int would
    // overflow; the expected result is 3 - 2 = 1.
    EXPECT_EQ(MathUtils::Repeat(std::numeric_limits<int>::min(), 3), 3 - 2);  // 2147483648 % 3 == 2
    // Unlike Repeat, an exact negative multiple gives 0 here: -8 with 8 is 0.
    for (const RepeatCase& c : {RepeatCase{-1, 8, 7}, {9, 8, 1}, {-8, 8, 0}}) {
        EXPECT_EQ(MathUtils::RepeatPow2(c.v, c.max), c.out) << c.v;
    }
    struct IntCase {
        int in, out;
    };
    for (const IntCase& c : {IntCase{0, 1}, {-7, 1}, {1, 1}, {5, 8}, {64, 64}, {65, 128}, {1 << 30, 1 << 30}}) {
        EXPECT_EQ(MathUtils::CeilToPow2(c.in), c.out) << c.in;
    }
    for (const IntCase& c : {IntCase{0, 0}, {1, 1}, {6, 0}, {64, 1}, {-8, 0}}) {
        EXPECT_EQ(MathUtils::IsPow2(c.in), c.out == 1) << c.in;
    }
}

TEST(MathUtils, ShakeDiesOutAtFullDecay) {
    EXPECT_FLOAT_EQ(MathUtils::Shake(2, 3.0f, 1.0f, 1.0f), 0.0f);
    // 2 * 2 pi * 0.125 is a quarter turn, so the sine is 1 and s is 3. The decay then takes off
    // 0.5 * 0.125 * 3, which leaves 2.8125.
    const float s = std::sin(2.0f * 6.2831855f * 0.125f) * 3.0f;
    EXPECT_FLOAT_EQ(MathUtils::Shake(2, 3.0f, 0.5f, 0.125f), s - 0.5f * 0.125f * s);
}

TEST(MathUtils, SafeDivideForEveryType) {
    EXPECT_EQ(MathUtils::SafeDivide(7, 0, -1), -1);
    // Integer division drops the fraction towards zero, so -3.5 becomes -3.
    EXPECT_EQ(MathUtils::SafeDivide(-7, 2, 0), -3);
    // The true quotient is one above the largest int32_t. Plain division is undefined in C++ for
    // this pair, so the helper has to handle it apart; it gives the wrapped value, not the
    // fallback.
    EXPECT_EQ(MathUtils::SafeDivide(std::numeric_limits<int32_t>::min(), -1, 0), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(MathUtils::SafeDivide(std::numeric_limits<int64_t>::min(), int64_t(-1), int64_t(0)),
              std::numeric_limits<int64_t>::min());
    EXPECT_EQ(MathUtils::SafeDivide(int8_t(-128), int8_t(-1), int8_t(0)), int8_t(-128));  // 128 truncated to 8 bits
    EXPECT_EQ(MathUtils::SafeDivide(int16_t(-9), int16_t(2), int16_t(0)), int16_t(-4));
    EXPECT_EQ(MathUtils::SafeDivide(uint8_t(200), uint8_t(0), uint8_t(5)), uint8_t(5));
    EXPECT_EQ(MathUtils::SafeDivide(uint16_t(9), uint16_t(2), uint16_t(0)), uint16_t(4));
    EXPECT_EQ(MathUtils::SafeDivide(uint32_t(9), uint32_t(0), uint32_t(3)), uint32_t(3));
    EXPECT_EQ(MathUtils::SafeDivide(uint64_t(9), uint64_t(3), uint64_t(0)), uint64_t(3));
    EXPECT_FLOAT_EQ(MathUtils::SafeDivide(1.0f, -0.0f, 9.0f), 9.0f);  // -0 counts as 0
    // NaN does not compare equal to zero, so it gets past the fallback and the division passes it
    // on.
    EXPECT_TRUE(std::isnan(MathUtils::SafeDivide(1.0f, std::nanf(""), 9.0f)));
    EXPECT_DOUBLE_EQ(MathUtils::SafeDivide(1.0, 4.0, 9.0), 0.25);
}

TEST(MathUtils, IntersectLinesOnThePlane) {
    Vector3 result(9, 9, 9);
    // The segments cross at x = 2, z = 1, halfway along both. The height comes from the first
    // segment, 0.5 * 2 = 1, and the second one's height of 5 plays no part.
    ASSERT_TRUE(MathUtils::IntersectLines(result, {0, 0, 0}, {4, 2, 2}, {1, 5, 2}, {3, 5, 0}));
    EXPECT_EQ(result, Vector3(2, 1, 1));  // t = 0.5, y along A-B
    // Touching at an end point counts.
    ASSERT_TRUE(MathUtils::IntersectLines(result, {0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 0, 5}));
    EXPECT_EQ(result, Vector3(2, 0, 0));
    // Missing, parallel and collinear segments.
    EXPECT_FALSE(MathUtils::IntersectLines(result, {0, 0, 0}, {1, 0, 0}, {2, 0, -1}, {2, 0, 1}));
    // A miss overwrites the previous result with zero, so callers cannot rely on the old value
    // staying.
    EXPECT_EQ(result, Vector3::zero());
    EXPECT_FALSE(MathUtils::IntersectLines(result, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}));
    // These two overlap between x = 1 and x = 2, but collinear segments have no single crossing
    // point and count as a miss.
    EXPECT_FALSE(MathUtils::IntersectLines(result, {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {3, 0, 0}));
}

TEST(MathUtils, BezierPointsExtrapolateOutsideTheRange) {
    const Vector3 p0(0, 0, 0), p1(1, 2, 0), p2(2, 0, 0), p3(3, 3, 3);
    using Framework::Utility::BezierCurve;
    EXPECT_EQ(BezierCurve::GetPoint2(p0, p1, p2, 0.0f), p0);
    EXPECT_EQ(BezierCurve::GetPoint2(p0, p1, p2, 1.0f), p2);
    EXPECT_EQ(BezierCurve::GetPoint2(p0, p1, p2, 0.5f), Vector3(1, 1, 0));
    // At t = 2 the weights of the points are 1, -4 and 4, so x is -4 + 8 = 4 and y is -4 * 2 = -8.
    // The rate is not clamped.
    EXPECT_EQ(BezierCurve::GetPoint2(p0, p1, p2, 2.0f), Vector3(4, -8, 0));
    EXPECT_EQ(BezierCurve::GetPoint3(p0, p1, p2, p3, 1.0f), p3);
    // 0.125 p0 + 0.375 p1 + 0.375 p2 + 0.125 p3
    EXPECT_EQ(BezierCurve::GetPoint3(p0, p1, p2, p3, 0.5f), Vector3(1.5f, 1.125f, 0.375f));
}

TEST(MathUtils, EasingRateTable) {
    using Framework::EasingID;
    using Framework::Utility::EasingRate;
    EXPECT_FLOAT_EQ(EasingRate::Get(EasingID::EaseInOut, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(EasingRate::Get(EasingID::Linear, 0.3f), 0.3f);
    // The value 7 gives the rate back unchanged, just as Linear does.
    EXPECT_FLOAT_EQ(EasingRate::Get(static_cast<EasingID>(7), 0.3f), 0.3f);
    EXPECT_NEAR(EasingRate::Get(EasingID::EaseIn, 0.5f), 1.0f - std::cos(0.5f * 3.14159265f / 2.0f), 1e-6f);
    EXPECT_NEAR(EasingRate::Get(EasingID::EaseOut, 0.5f), std::sin(0.5f * 3.14159265f / 2.0f), 1e-6f);
}

// Puts a camera 10 units above the origin, looking straight down on a portrait screen. The world
// and its scope are members, so they are in place before SetUp creates the scene object and last
// until the test ends.
class PlanePickTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Screen::SetResolution(1080, 1920);
        auto* object = Engine::SceneObject::Create("Camera");
        camera = object->AddComponent<Engine::Camera>();
        object->transform()->set_position(Vector3(0, 10, 0));
        object->transform()->set_rotation(Engine::Quaternion::Euler(90, 0, 0));  // looking down
    }
    Engine::World world;
    Engine::World::Scope scope{world};
    Engine::Camera* camera = nullptr;
};

TEST_F(PlanePickTest, PicksThePointUnderTheScreenPoint) {
    Vector3 p = MathUtils::GetWorldPositionOnPlaneXZ(*camera, Vector3(540, 960, 0), 0.0f);
    EXPECT_NEAR(p.x, 0.0f, 1e-4f);
    EXPECT_NEAR(p.y, 0.0f, 1e-4f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    // The right edge: 10 * tan(30 deg) * aspect to the right.
    p = MathUtils::GetWorldPositionOnPlaneXZ(*camera, Vector3(1080, 960, 0), 2.0f);
    // The plane at height 2 is 8 below the camera, so the half height seen is 8 * tan(30 deg).
    // Times the aspect of 0.5625 that gives about 2.6.
    EXPECT_NEAR(p.x, 8.0f * std::tan(3.14159265f / 6.0f) * (1080.0f / 1920.0f), 1e-3f);
    EXPECT_NEAR(p.y, 2.0f, 1e-4f);
    // A point of a 540 x 960 design screen scaled up to the real one.
    p = MathUtils::GetWorldPositionOnPlaneXZWithResolution(*camera, Vector3(270, 480, 0), 0.0f, {1080, 1920}, {540, 960});
    EXPECT_NEAR(p.x, 0.0f, 1e-4f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
}

TEST_F(PlanePickTest, ParallelOrBehindGivesZero) {
    // The plane at 20 is above a camera that looks down from 10, so the ray would meet it only
    // behind the camera.
    EXPECT_EQ(MathUtils::GetWorldPositionOnPlaneXZ(*camera, Vector3(540, 960, 0), 20.0f), Vector3::zero());
    camera->transform()->set_rotation(Engine::Quaternion::identity());  // looking along +Z at y = 10
    // The ray now runs level at the plane's own height and has no single point of intersection.
    EXPECT_EQ(MathUtils::GetWorldPositionOnPlaneXZ(*camera, Vector3(540, 960, 0), 10.0f), Vector3::zero());
}

}  // namespace
