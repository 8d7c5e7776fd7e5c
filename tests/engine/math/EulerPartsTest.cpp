#include "engine/math/EulerParts.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "engine/math/Mathf.h"

namespace Engine {
namespace {

// Bit for bit, except that any two NaNs match: which operand's NaN a product passes on is the
// compiler's choice (it may swap them), and a NaN angle gives a NaN either way.
bool SameFloatBits(float a, float b) { return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0; }
bool SameQuaternionBits(const Quaternion& a, const Quaternion& b) {
    return SameFloatBits(a.x, b.x) && SameFloatBits(a.y, b.y) && SameFloatBits(a.z, b.z) && SameFloatBits(a.w, b.w);
}

// Angles where the read-back folds or the sines turn: zeros of both signs, the quarter and half
// turns, a full turn, the edge of the looking-straight-up branch, angles so small that their
// sines meet zero in a product, non-finite ones, and seeded random ones.
std::vector<float> EulerPartsAngles() {
    std::vector<float> a{0.0f,     -0.0f,    90.0f,    -90.0f,   180.0f,   -180.0f, 270.0f,    360.0f,
                         -360.0f,  720.0f,   45.0f,    1e-7f,    -1e-7f,   89.9f,   89.9427f,  89.94271f,
                         89.943f,  89.95f,   89.9999f, 90.0001f, -89.9427f, -89.95f, 269.9427f, 270.05f,
                         179.999f, 180.001f, 359.999f, 0.001f,   1e-10f,   -1e-11f, 1e-30f,    1e-40f,
                         std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
    std::mt19937 random(20261230u);
    std::uniform_real_distribution<float> wide(-720.0f, 720.0f), nearUp(-0.2f, 0.2f);
    for (int i = 0; i < 24; ++i) a.push_back(wide(random));
    for (int i = 0; i < 8; ++i) a.push_back(90.0f + nearUp(random));
    return a;
}

TEST(EulerPartsTest, FixedAndKeptHalvesGiveEulersBits) {
    const std::vector<float> angles = EulerPartsAngles();
    int checked = 0;
    for (float y : angles) {
        for (float z : {0.0f, -0.0f, 90.0f, -90.0f, 180.0f, 33.3f}) {
            const EulerFixedYZ fixed(y, z);
            for (float x : angles) {
                const Quaternion whole = Quaternion::Euler(x, y, z);
                ASSERT_TRUE(SameQuaternionBits(fixed(x), whole)) << x << ' ' << y << ' ' << z;
                ++checked;
            }
        }
    }
    // The wheel's gondola swing: only x moves.
    const EulerFixedYZ swing(-90.0f, 0.0f);
    for (float x : angles) EXPECT_TRUE(SameQuaternionBits(swing(x), Quaternion::Euler(x, -90.0f, 0.0f))) << x;

    // Kept halves: the same x and y again (z moving), a new x, a new y, a zero changing sign, and
    // an x of rounding noise beside a steady y, as a lean read back from a world rotation gives.
    EulerKeptXY kept;
    const std::vector<float> xs{10.0f, 10.0f, 10.0f, 11.0f, 0.0f, -0.0f, -0.0f, 90.0f, 90.0f, 1.3e-13f, 3.9e-14f, 359.99998f};
    const std::vector<float> ys{5.0f, 5.0f, 6.0f, 6.0f, 0.0f, 0.0f, -0.0f, -0.0f, 270.0f, 180.0f, 180.0f, 180.0f};
    for (size_t i = 0; i < xs.size(); ++i) {
        for (float z : angles) {
            ASSERT_TRUE(SameQuaternionBits(kept(xs[i], ys[i], z), Quaternion::Euler(xs[i], ys[i], z)))
                << xs[i] << ' ' << ys[i] << ' ' << z;
        }
    }
    // An x whose cosine is exactly 1 (zero, tiny, up to where the cosine first falls short of 1)
    // beside y and z of every kind, the products shrunk or made in full.
    std::mt19937 random(4711u);
    std::uniform_real_distribution<float> exponent(-46.0f, -1.5f), turn(-720.0f, 720.0f);
    std::vector<float> ones{0.0f, -0.0f, 1e-45f, 0.028f, 0.0281f, 0.03f};
    for (int i = 0; i < 400; ++i) ones.push_back((i % 2 ? -1.0f : 1.0f) * std::pow(10.0f, exponent(random)));
    std::vector<float> others = angles;
    for (int i = 0; i < 40; ++i) others.push_back(turn(random));
    for (float x : ones) {
        for (float y : others) {
            const float z = turn(random);
            for (float zz : {z, 0.0f, 1e-30f}) {
                ASSERT_TRUE(SameQuaternionBits(kept(x, y, zz), Quaternion::Euler(x, y, zz))) << x << ' ' << y << ' ' << zz;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 10000);
}

// The negated half from the half: a sweep of every 251st float up to an eighth of a turn (a
// fixed stride through the bit patterns, so tiny angles are as dense as large ones) and the
// edges either side of it, each of both signs; beyond the eighth, and for non-finite angles, it
// is worked out again and is Of(-degrees) by definition.
TEST(EulerPartsTest, NegatedHalfIsTheNegatedAnglesHalf) {
    auto same = [](float degrees) {
        const EulerHalf negated = EulerHalf::OfNegated(degrees, EulerHalf::Of(degrees));
        const EulerHalf direct = EulerHalf::Of(-degrees);
        return SameFloatBits(negated.s, direct.s) && SameFloatBits(negated.c, direct.c);
    };
    const uint32_t eighth = std::bit_cast<uint32_t>(45.0f);
    int checked = 0;
    for (uint32_t bits = 0; bits <= eighth; bits += 251) {
        const float a = std::bit_cast<float>(bits);
        ASSERT_TRUE(same(a) && same(-a)) << a;
        ++checked;
    }
    for (float a : {0.0f, 1e-45f, 1e-38f, 3.0f, 13.2f, 44.99999f, 45.0f, 45.000004f, 60.0f, 90.0f, 180.0f, 359.0f, 1e20f,
                    std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_TRUE(same(a) && same(-a)) << a;
    }
    EXPECT_GT(checked, 4000000);
}

// A half is the library's sine and cosine of half the angle, also below 2^-12 where it takes the
// angle and 1 without them: a stride through every float angle up to a full turn either way.
TEST(EulerPartsTest, HalfIsTheLibrarysSineAndCosine) {
    const uint32_t turn = std::bit_cast<uint32_t>(360.0f);
    int checked = 0;
    for (uint32_t bits = 0; bits <= turn; bits += 509) {
        for (float degrees : {std::bit_cast<float>(bits), -std::bit_cast<float>(bits)}) {
            const float h = degrees * Mathf::Deg2Rad * 0.5f;
            const float s = std::sin(h), c = std::cos(h);
            const EulerHalf half = EulerHalf::Of(degrees);
            ASSERT_TRUE(SameFloatBits(half.s, s) && SameFloatBits(half.c, c)) << degrees;
        }
        ++checked;
    }
    EXPECT_GT(checked, 2000000);
}

// A turn about the vertical alone is Euler's with x and z at 0: every angle the field gives a
// yaw (the hand of the golem's orbit, a shot's aim) and beyond, by a stride through the floats
// up to two turns either way, and the angles where a product's zero could change its sign.
TEST(EulerPartsTest, YawIsEulersTurnAboutTheVertical) {
    int checked = 0;
    const uint32_t twoTurns = std::bit_cast<uint32_t>(720.0f);
    for (uint32_t bits = 0; bits <= twoTurns; bits += 1021) {
        for (float y : {std::bit_cast<float>(bits), -std::bit_cast<float>(bits)}) {
            ASSERT_TRUE(SameQuaternionBits(EulerYaw(y), Quaternion::Euler(0.0f, y, 0.0f))) << y;
        }
        ++checked;
    }
    for (float y : EulerPartsAngles()) EXPECT_TRUE(SameQuaternionBits(EulerYaw(y), Quaternion::Euler(0.0f, y, 0.0f))) << y;
    EXPECT_GT(checked, 1000000);
}

// The read-back takes an arc sine below 2^-26 as its argument: the library's, bit for bit, over
// a stride through every double below it (either sign, subnormals and zeros too).
TEST(EulerPartsTest, TinyArcSineIsItsArgument) {
    const uint64_t edge = std::bit_cast<uint64_t>(0x1p-26);
    int checked = 0;
    for (uint64_t bits = 0; bits < edge; bits += (uint64_t{1} << 40) + 12345) {
        for (double x : {std::bit_cast<double>(bits), -std::bit_cast<double>(bits)}) {
            const double a = std::asin(x);
            ASSERT_EQ(std::bit_cast<uint64_t>(a), std::bit_cast<uint64_t>(x)) << x;
        }
        ++checked;
    }
    const double below = std::nextafter(0x1p-26, 0.0);
    EXPECT_EQ(std::asin(below), below);
    EXPECT_EQ(std::asin(-below), -below);
    EXPECT_GT(checked, 1000000);
}

TEST(EulerPartsTest, ReadBackXYMatchesEulerAnglesBitForBit) {
    const std::vector<float> angles = EulerPartsAngles();
    std::vector<Quaternion> rotations{{0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f, -1.0f},
                                      {1e-31f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 2.0f}};
    for (float x : angles) {
        for (float y : {0.0f, -90.0f, 180.0f, 12.5f}) {
            for (float z : {0.0f, -0.0f, 90.0f, -177.0f}) rotations.push_back(Quaternion::Euler(x, y, z));
        }
    }
    // Parent-relative leans and rotations off unit length, as a scene's products give them.
    std::mt19937 random(77u);
    std::uniform_real_distribution<float> part(-1.5f, 1.5f);
    for (int i = 0; i < 400; ++i) rotations.push_back({part(random), part(random), part(random), part(random)});
    // Turned half about the vertical give or take a little, either way round, across the margin
    // within which y is known to read back as 180.
    for (float size : {0.0f, 1e-12f, 1e-10f, 1e-9f, 1e-8f, 4e-8f, 5.5e-8f, 6e-8f, 6.5e-8f, 1e-7f, 4e-7f, 1e-5f, 1e-3f}) {
        std::uniform_real_distribution<float> off(-size, size);
        for (int i = 0; i < 12; ++i) {
            rotations.push_back({off(random), 1.0f, off(random), off(random)});
            rotations.push_back({off(random), -1.0f, off(random), off(random)});
            rotations.push_back({off(random), 0.999f, off(random), 0.02f + off(random)});
        }
    }
    for (size_t i = 0; i + 1 < rotations.size(); i += 7)
        rotations.push_back(Quaternion::Inverse(rotations[i + 1]) * rotations[i]);

    for (const Quaternion& q : rotations) {
        const Vector3 whole = q.eulerAngles();
        const EulerXY part = EulerAnglesXY(q);
        ASSERT_TRUE(SameFloatBits(part.x, whole.x) && SameFloatBits(part.y, whole.y))
            << q.x << ' ' << q.y << ' ' << q.z << ' ' << q.w << " -> " << part.x << ' ' << part.y << " vs " << whole.x << ' '
            << whole.y;
    }
}

}  // namespace
}  // namespace Engine
