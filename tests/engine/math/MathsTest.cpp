#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/math/AnimationCurve.h"
#include "engine/core/Debug.h"
#include "engine/math/Half.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace Engine {
namespace {

void ExpectNear(const Vector3& got, const Vector3& want, float eps, const char* what) {
    EXPECT_NEAR(got.x, want.x, eps) << what;
    EXPECT_NEAR(got.y, want.y, eps) << what;
    EXPECT_NEAR(got.z, want.z, eps) << what;
}

TEST(MathsTest, EulerToQuaternionAppliesZThenXThenY) {
    struct Case {
        Vector3 euler;
        Quaternion expected;  // worked out independently as qY * qX * qZ
    };
    const Case cases[] = {
        {{90, 0, 0}, {0.7071068f, 0, 0, 0.7071068f}},
        {{0, 90, 0}, {0, 0.7071068f, 0, 0.7071068f}},
        {{0, 0, 90}, {0, 0, 0.7071068f, 0.7071068f}},
        {{45, 0, 0}, {0.3826834f, 0, 0, 0.9238795f}},
        {{30, 60, 90}, {0.5f, 0.1830127f, 0.5f, 0.6830127f}},
        {{10, 20, 30}, {0.1276794f, 0.1448781f, 0.2392983f, 0.9515485f}},
        {{-30, -45, -60}, {-0.0222600f, -0.4396797f, -0.5319757f, 0.7233174f}},
    };
    for (const Case& c : cases) {
        Quaternion q = Quaternion::Euler(c.euler);
        EXPECT_NEAR(q.x, c.expected.x, 1e-5f) << c.euler.ToString();
        EXPECT_NEAR(q.y, c.expected.y, 1e-5f) << c.euler.ToString();
        EXPECT_NEAR(q.z, c.expected.z, 1e-5f) << c.euler.ToString();
        EXPECT_NEAR(q.w, c.expected.w, 1e-5f) << c.euler.ToString();
    }
    // Left-handed, Y up: yaw turns forward to the right, pitch turns it down, roll turns right to up.
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right(), 1e-6f, "yaw");
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down(), 1e-6f, "pitch");
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up(), 1e-6f, "roll");
}

TEST(MathsTest, EulerAnglesComeBackInZeroTo360) {
    struct Case {
        Vector3 in;
        Vector3 out;
    };
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-30, -45, -60}, {330, 315, 300}},
        {{0, 0, 0}, {0, 0, 0}},
        {{0, 360, 0}, {0, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{80, 190, 5}, {80, 190, 5}},
        {{120, 0, 0}, {60, 180, 180}},  // past the vertical: the same rotation, pitch folded
        {{0, 720.5f, 0}, {0, 0.5f, 0}},
    };
    for (const Case& c : cases) {
        Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        ExpectNear(e, c.out, 2e-3f, c.in.ToString().c_str());
        for (float v : {e.x, e.y, e.z}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LT(v, 360.0f);
        }
    }
    // Straight up or down: the angles still give back the same rotation.
    for (Vector3 in : {Vector3(90, 30, 0), Vector3(90, 0, 30), Vector3(-90, 10, 20)}) {
        Quaternion q = Quaternion::Euler(in);
        Vector3 e = q.eulerAngles();
        // The same rotation (possibly as the negated quaternion, which == does not accept).
        EXPECT_LT(Quaternion::Angle(Quaternion::Euler(e), q), 0.05f) << in.ToString() << " -> " << e.ToString();
        EXPECT_NEAR(std::fmod(e.x, 180.0f), 90.0f, 1e-3f);
    }
}

TEST(MathsTest, EqualityThresholds) {
    struct VCase {
        Vector3 a, b;
        bool equal;
    };
    const VCase vectors[] = {
        {{1, 2, 3}, {1, 2, 3}, true},
        {{1, 2, 3}, {1, 2, 3.000005f}, true},     // squared distance 2.5e-11
        {{1, 2, 3}, {1, 2, 3.00002f}, false},     // squared distance 4e-10
        {{0, 0, 0}, {7e-6f, 7e-6f, 0}, true},     // 9.8e-11, just under 9.99999944e-11
        {{0, 0, 0}, {8e-6f, 8e-6f, 0}, false},    // 1.28e-10
        {{100, 0, 0}, {100.00001f, 0, 0}, true},
    };
    for (const VCase& c : vectors) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.a.ToString() << " " << c.b.ToString();
        EXPECT_EQ(c.a != c.b, !c.equal);
    }
    EXPECT_TRUE(Vector2(1, 1) == Vector2(1.000001f, 1));
    EXPECT_FALSE(Vector2(1, 1) == Vector2(1.0001f, 1));

    Quaternion q = Quaternion::Euler(10, 20, 30);
    struct QCase {
        Quaternion a, b;
        bool equal;
    };
    const QCase quats[] = {
        {q, q, true},
        {q, Quaternion::Euler(10, 20, 30.01f), true},   // dot above 0.999999
        {q, Quaternion::Euler(10, 20, 30.5f), false},
        {q, {-q.x, -q.y, -q.z, -q.w}, false},            // same rotation, dot -1: not equal
        {Quaternion::identity(), {0, 0, 0, 1}, true},
    };
    for (const QCase& c : quats) EXPECT_EQ(c.a == c.b, c.equal) << c.a.ToString() << " " << c.b.ToString();
}

TEST(MathsTest, NormalizedLerpAndSlerp) {
    EXPECT_EQ(Vector3(1e-5f, 0, 0).normalized(), Vector3::zero());  // at the threshold: zero
    ExpectNear(Vector3(1.1e-5f, 0, 0).normalized(), Vector3::right(), 1e-6f, "just above");
    ExpectNear(Vector3(3, 0, 4).normalized(), Vector3(0.6f, 0, 0.8f), 1e-6f, "3-4-5");
    EXPECT_EQ(Vector2(1e-6f, 0).normalized(), Vector2::zero());

    struct LerpCase {
        float t, expected;
    };
    for (LerpCase c : {LerpCase{-0.5f, 0}, {0, 0}, {0.25f, 2.5f}, {1, 10}, {1.5f, 10}}) {
        EXPECT_EQ(Mathf::Lerp(0, 10, c.t), c.expected) << c.t;
        EXPECT_EQ(Vector3::Lerp(Vector3::zero(), Vector3(10, 0, 0), c.t).x, c.expected) << c.t;
    }
    EXPECT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15.0f);
    EXPECT_NEAR(Mathf::InverseLerp(2, 4, 3), 0.5f, 1e-7f);

    // Vector3.Slerp turns the direction and blends the length.
    ExpectNear(Vector3::Slerp(Vector3(1, 0, 0), Vector3(0, 2, 0), 0.5f), Vector3(1.0606602f, 1.0606602f, 0), 1e-5f,
               "slerp half");
    ExpectNear(Vector3::Slerp(Vector3(1, 0, 0), Vector3(0, 2, 0), 2.0f), Vector3(0, 2, 0), 1e-5f, "slerp clamps");
    ExpectNear(Vector3::Slerp(Vector3(1, 0, 0), Vector3(-1, 0, 0), 0.5f).normalized() * 1.0f,
               Vector3::Slerp(Vector3(1, 0, 0), Vector3(-1, 0, 0), 0.5f), 1e-5f, "opposite keeps length 1");
    EXPECT_NEAR(Vector3::Slerp(Vector3(1, 0, 0), Vector3(-1, 0, 0), 0.5f).magnitude(), 1.0f, 1e-5f);

    Quaternion a = Quaternion::identity();
    Quaternion b = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(Quaternion::Slerp(a, b, 0.5f) == Quaternion::Euler(0, 45, 0));
    EXPECT_TRUE(Quaternion::Slerp(a, b, 3.0f) == b);
    Quaternion l = Quaternion::Lerp(a, b, 0.5f);
    EXPECT_NEAR(Quaternion::Dot(l, l), 1.0f, 1e-6f);  // normalised
    EXPECT_TRUE(l == Quaternion::Euler(0, 45, 0));  // halfway on a symmetric pair
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
    // The short way round even when b is given as its negative.
    Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)), 0.0f, 1e-2f);
}

// The product is row by column, each element summing its four products left to right, bit for
// bit (a camera's view matrix and every pan made from it depend on it), with the sign of a zero
// that those sums give.
TEST(MathsTest, MatrixProductIsRowByColumnSummedInOrder) {
    Matrix4x4 a, b;
    for (int i = 0; i < 16; ++i) {
        a[i] = 0.1f * static_cast<float>(i + 1) - 0.7f;
        b[i] = 1.0f / static_cast<float>(i + 3) * (i % 3 == 0 ? -1.0f : 1.0f);
    }
    const Matrix4x4 ab = a * b;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            const float want = a(row, 0) * b(0, col) + a(row, 1) * b(1, col) + a(row, 2) * b(2, col) + a(row, 3) * b(3, col);
            const float got = ab(row, col);
            EXPECT_EQ(std::memcmp(&got, &want, sizeof(float)), 0) << row << "," << col;
        }
    }
    EXPECT_FALSE(ab == b * a);
    // Which operand is on the left: a translation applied after a scale moves the point by the
    // translation unscaled.
    const Vector3 moved = (Matrix4x4::Translate(Vector3(1, 2, 3)) * Matrix4x4::Scale(Vector3(2, 2, 2))).MultiplyPoint3x4(Vector3(1, 1, 1));
    ExpectNear(moved, Vector3(3, 4, 5), 0.0f, "translate after scale");
    // A negative zero summed with the zero products of a scale comes out positive.
    Matrix4x4 m = Matrix4x4::identity();
    m.m01 = -0.0f;
    const Matrix4x4 flipped = Matrix4x4::Scale(Vector3(1, 1, -1)) * m;
    EXPECT_FALSE(std::signbit(flipped.m01));
    EXPECT_EQ(flipped.m22, -1.0f);
}

TEST(MathsTest, RotationsAndMatricesAgree) {
    const Vector3 pos(1, -2, 3), scale(2, 0.5f, -1), v(0.3f, 4, -5);
    const Quaternion rotations[] = {Quaternion::identity(), Quaternion::Euler(10, 20, 30),
                                    Quaternion::AngleAxis(135, Vector3(1, 1, 0)), Quaternion::Euler(-90, 45, 180)};
    for (const Quaternion& q : rotations) {
        Matrix4x4 m = Matrix4x4::TRS(pos, q, scale);
        Vector3 expected = pos + q * Vector3::Scale(scale, v);
        ExpectNear(m.MultiplyPoint3x4(v), expected, 1e-4f, q.ToString().c_str());
        ExpectNear(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(v)), v, 1e-4f, "inverse");
        ExpectNear((Quaternion::Inverse(q) * q) * v, v, 1e-5f, "quaternion inverse");
        // The rotation that looks along q's forward with q's up is q itself.
        Quaternion look = Quaternion::LookRotation(q * Vector3::forward(), q * Vector3::up());
        EXPECT_LT(Quaternion::Angle(look, q), 0.05f) << q.ToString();
    }
    ExpectNear(Quaternion::FromToRotation(Vector3::right(), Vector3::forward()) * Vector3::right(), Vector3::forward(),
               1e-5f, "from-to");
    ExpectNear(Quaternion::FromToRotation(Vector3::up(), Vector3::down()) * Vector3::up(), Vector3::down(), 1e-5f,
               "from-to opposite");
    // Angle-axis turns clockwise looking down the axis (left-handed).
    ExpectNear(Quaternion::AngleAxis(90, Vector3::up()) * Vector3::forward(), Vector3::right(), 1e-6f, "angle-axis");
    LogCapture log;
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
    EXPECT_TRUE(log.Contains("Look rotation viewing vector is zero"));
}

TEST(MathsTest, RoundingAndIntConversions) {
    struct RoundCase {
        float in;
        int out;
    };
    const RoundCase rounds[] = {{0.5f, 0},  {1.5f, 2},   {2.5f, 2},    {3.5f, 4},   {-0.5f, 0},
                                {-1.5f, -2}, {-2.5f, -2}, {2.4999f, 2}, {2.5001f, 3}, {-7.2f, -7}};
    for (RoundCase c : rounds) {
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
        EXPECT_EQ(Mathf::Round(c.in), static_cast<float>(c.out)) << c.in;
    }
    struct TruncCase {
        double in;
        int out;
    };
    const TruncCase truncs[] = {{2.9, 2},
                                {-2.9, -2},
                                {0.0, 0},
                                {3e9, std::numeric_limits<int>::max()},
                                {-3e9, std::numeric_limits<int>::min()},
                                {std::numeric_limits<double>::infinity(), std::numeric_limits<int>::max()},
                                {std::numeric_limits<double>::quiet_NaN(), 0},
                                {2147483646.9, 2147483646}};
    for (TruncCase c : truncs) EXPECT_EQ(TruncToInt(c.in), c.out) << c.in;
    EXPECT_EQ(Mathf::RoundToInt(1e10f), std::numeric_limits<int>::max());
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::Abs(-3), 3);
    EXPECT_EQ(Mathf::Abs(std::numeric_limits<int>::min()), std::numeric_limits<int>::min());
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::Epsilon, std::numeric_limits<float>::denorm_min());
    EXPECT_GT(Mathf::Epsilon, 0.0f);
}

TEST(MathsTest, HalfFloatsRoundToNearestEven) {
    struct Case {
        float in;
        uint16_t bits;
    };
    const Case cases[] = {
        {0.0f, 0x0000},
        {-0.0f, 0x8000},
        {1.0f, 0x3C00},
        {-2.0f, 0xC000},
        {0.5f, 0x3800},
        {65504.0f, 0x7BFF},                   // largest half
        {65519.0f, 0x7BFF},                   // below the halfway point to infinity
        {65520.0f, 0x7C00},                   // halfway: ties to even go to infinity
        {1e9f, 0x7C00},
        {std::ldexp(1.0f, -24), 0x0001},      // smallest subnormal
        {std::ldexp(1.0f, -25), 0x0000},      // half of it: tie to even (zero)
        {std::ldexp(3.0f, -25), 0x0002},      // 1.5 units: tie to even (two)
        {std::ldexp(1.0f, -14), 0x0400},      // smallest normal
        {1.0f + std::ldexp(1.0f, -11), 0x3C00},  // tie between 0x3C00 and 0x3C01: even
        {1.0f + std::ldexp(3.0f, -11), 0x3C02},  // tie between 0x3C01 and 0x3C02: even
        {1.0f + std::ldexp(1.0f, -10), 0x3C01},
        {std::numeric_limits<float>::infinity(), 0x7C00},
        {-std::numeric_limits<float>::infinity(), 0xFC00},
    };
    for (const Case& c : cases) EXPECT_EQ(FloatToHalfBits(c.in), c.bits) << c.in;
    EXPECT_TRUE(std::isnan(HalfBitsToFloat(FloatToHalfBits(std::numeric_limits<float>::quiet_NaN()))));
    EXPECT_EQ(Mathf::HalfToFloat(Mathf::FloatToHalf(0.333251953125f)), 0.333251953125f);
    // Every half that is a number survives the trip through float and back.
    for (uint32_t bits = 0; bits <= 0xFFFF; ++bits) {
        uint16_t h = static_cast<uint16_t>(bits);
        float f = HalfBitsToFloat(h);
        if (std::isnan(f)) {
            EXPECT_TRUE((h & 0x7C00) == 0x7C00 && (h & 0x3FF) != 0);
            continue;
        }
        ASSERT_EQ(FloatToHalfBits(f), h) << std::hex << bits;
    }
    Half h = 1.5f;
    EXPECT_EQ(static_cast<float>(h), 1.5f);
    // A vector rounds each of its parts alike: to the nearest half, past the largest to infinity.
    const Vector3 r = HalfRounded(Vector3(1.0f + std::ldexp(3.0f, -11), -0.1f, 70000.0f));
    EXPECT_EQ(r.x, 1.0f + std::ldexp(2.0f, -10));
    EXPECT_EQ(r.y, HalfBitsToFloat(0xAE66));
    EXPECT_EQ(r.z, std::numeric_limits<float>::infinity());
}

TEST(MathsTest, AnimationCurveEvaluatesHermiteWithTangents) {
    // Flat tangents: the smooth step 3t^2 - 2t^3.
    AnimationCurve flat{Keyframe(0, 0, 0, 0), Keyframe(1, 1, 0, 0)};
    // Tangents equal to the slope: a straight line.
    AnimationCurve straight{Keyframe(0, 0, 1, 1), Keyframe(1, 1, 1, 1)};
    // Tangents scale with the segment length: p0=0, m0=2*2, p1=4, m1=0.
    AnimationCurve scaled{Keyframe(0, 0, 0, 2), Keyframe(2, 4, 0, 0)};
    // An infinite out tangent holds the value until the next key.
    AnimationCurve step{Keyframe(0, 0, 0, std::numeric_limits<float>::infinity()), Keyframe(1, 5, 0, 0)};
    struct Case {
        const AnimationCurve* curve;
        float time, value;
    };
    const Case cases[] = {
        {&flat, 0.25f, 0.15625f}, {&flat, 0.5f, 0.5f},   {&flat, -1.0f, 0.0f}, {&flat, 2.0f, 1.0f},
        {&straight, 0.25f, 0.25f}, {&straight, 0.8f, 0.8f}, {&scaled, 1.0f, 2.5f}, {&scaled, 2.0f, 4.0f},
        {&step, 0.0f, 0.0f},      {&step, 0.99f, 0.0f}, {&step, 1.0f, 5.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.time), c.value, 1e-5f) << c.time;

    AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 10);
    EXPECT_NEAR(linear.Evaluate(0.5f), 2.5f, 1e-5f);
    linear.set_postWrapMode(WrapMode::Loop);
    EXPECT_NEAR(linear.Evaluate(2.5f), 2.5f, 1e-4f);
    linear.set_postWrapMode(WrapMode::PingPong);
    EXPECT_NEAR(linear.Evaluate(2.5f), 7.5f, 1e-4f);
    EXPECT_EQ(AnimationCurve().Evaluate(1.0f), 0.0f);
    EXPECT_EQ(AnimationCurve::Constant(0, 1, 3).Evaluate(0.5f), 3.0f);
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-5f);
    EXPECT_LT(ease.Evaluate(0.1f), 0.1f);  // slow at the start
}

}  // namespace
}  // namespace Engine
