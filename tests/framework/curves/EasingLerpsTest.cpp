/*
 * Checks EasingLerp against reference formulas computed separately in double. Reference builds the
 * expected value for a type, a direction and a normalised time, mostly by mirroring one ease-in
 * formula. The first test sweeps types, directions and times through both sides, then repeats each
 * sample with another start, change and duration. The remaining tests pin what a tolerance would
 * hide: exact end values, times past the duration, the depth of the Back dip and the fallback for
 * unknown selectors.
 */
#include "framework/curves/EasingLerps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using Ovani::EasingLerps;
using Type = EasingLerps::EasingLerpsType;
using IO = EasingLerps::EasingInOutType;

namespace {

// Textbook closed forms of the normalised curves (start 0, change 1, duration 1), in double.
double OutBounce(double x) {
    // Four parabolas share the factor 7.5625 = 2.75 * 2.75, so the first one reaches exactly 1 at
    // x = 1 / 2.75. The later ones are shifted to their own centres and dip to 0.75, 0.9375 and
    // 0.984375 before returning to 1.
    if (x < 1 / 2.75) return 7.5625 * x * x;
    if (x < 2 / 2.75) { x -= 1.5 / 2.75; return 7.5625 * x * x + 0.75; }
    if (x < 2.5 / 2.75) { x -= 2.25 / 2.75; return 7.5625 * x * x + 0.9375; }
    x -= 2.625 / 2.75;
    return 7.5625 * x * x + 0.984375;
}
double Reference(Type type, IO io, double x) {
    const double pi = 3.14159265358979323846;
    auto inOut = [&](std::function<double(double)> in) {
        // The ease-in curve is squeezed into the first half and its point reflection fills the
        // second. For Quad at x = 0.75 that is 1 - 0.5 * 0.5 / 2 = 0.875.
        return x < 0.5 ? in(2 * x) / 2 : 1 - in(2 - 2 * x) / 2;
    };
    auto pick = [&](std::function<double(double)> in) {
        if (io == IO::EaseIn) return in(x);
        if (io == IO::EaseOut) return 1 - in(1 - x);
        return inOut(in);
    };
    switch (type) {
        case Type::Sine: return pick([&](double v) { return 1 - std::cos(v * pi / 2); });
        case Type::Quad: return pick([](double v) { return v * v; });
        case Type::Cubic: return pick([](double v) { return v * v * v; });
        case Type::Quint: return pick([](double v) { return std::pow(v, 5); });
        // The power alone gives 1/1024 at v = 0, far outside the test tolerance, so zero is
        // handled apart. Through the mirroring in pick this also makes ease-out end at exactly 1.
        case Type::Expo: return pick([](double v) { return v == 0 ? 0.0 : std::pow(2, 10 * (v - 1)); });
        case Type::Circ: return pick([](double v) { return 1 - std::sqrt(1 - v * v); });
        case Type::Back: {
            // The in-out form uses a larger overshoot, 1.70158 * 1.525 = 2.5949095. It must be
            // chosen before pick runs, because the lambda captures s by value.
            double s = io == IO::EaseInOut ? 1.70158 * 1.525 : 1.70158;
            return pick([s](double v) { return v * v * ((s + 1) * v - s); });
        }
        case Type::Elastic: {
            // The sine formulas miss the ends slightly: ease-in at x = 0 would give about -0.0005.
            // Both ends are therefore returned directly.
            if (x == 0 || x == 1) return x;
            if (io == IO::EaseIn) {
                double p = 0.3;
                return -std::pow(2, 10 * (x - 1)) * std::sin(((x - 1) - p / 4) * 2 * pi / p);
            }
            if (io == IO::EaseOut) {
                double p = 0.3;
                return std::pow(2, -10 * x) * std::sin((x - p / 4) * 2 * pi / p) + 1;
            }
            // Elastic in-out has its own period of 0.45, so it cannot be mirrored from the ease-in
            // form. v runs from -1 to 1, and both halves give 0.5 at v = 0, where the sine is -1.
            double p = 0.45, v = 2 * x - 1;
            if (v < 0) return -0.5 * std::pow(2, 10 * v) * std::sin((v - p / 4) * 2 * pi / p);
            return 0.5 * std::pow(2, -10 * v) * std::sin((v - p / 4) * 2 * pi / p) + 1;
        }
        case Type::Bounce:
            if (io == IO::EaseOut) return OutBounce(x);
            if (io == IO::EaseIn) return 1 - OutBounce(1 - x);
            return x < 0.5 ? (1 - OutBounce(1 - 2 * x)) * 0.5 : OutBounce(2 * x - 1) * 0.5 + 0.5;
    }
    return 0;
}

}  // namespace

TEST(EasingLerps, AllVariantsFollowTheirClosedFormsAndHitTheEnds) {
    for (int ti = 0; ti <= 8; ++ti) {
        for (int ii = 0; ii <= 2; ++ii) {
            Type type = static_cast<Type>(ti);
            IO io = static_cast<IO>(ii);
            for (int k = 0; k <= 20; ++k) {
                float time = k / 20.0f;
                double want = Reference(type, io, time);
                EXPECT_NEAR(EasingLerps::EasingLerp(type, io, time, 0, 1, 1), want, 3e-6)
                    << "type " << ti << " io " << ii << " t " << time;
                // The same curve scaled: start 2, change -3, duration 4.
                EXPECT_NEAR(EasingLerps::EasingLerp(type, io, time * 4, 2, -3, 4), 2 - 3 * want, 2e-5)
                    << "scaled type " << ti << " io " << ii << " t " << time;
            }
            EXPECT_NEAR(EasingLerps::EasingLerp(type, io, 0, 0, 1, 1), 0.0, 1e-6);
            EXPECT_NEAR(EasingLerps::EasingLerp(type, io, 1, 0, 1, 1), 1.0, 1e-6);
        }
    }
}

TEST(EasingLerps, ExactCases) {
    EXPECT_EQ(EasingLerps::EasingLerp(Type::Quad, IO::EaseInOut, 0.5f, 0, 1, 1), 0.5f);  // u = 1: second half
    EXPECT_EQ(EasingLerps::EasingLerp(Type::Expo, IO::EaseIn, 0, 3, 5, 2), 3.0f);        // not a + b/1024
    EXPECT_EQ(EasingLerps::EasingLerp(Type::Expo, IO::EaseOut, 2, 3, 5, 2), 8.0f);
    EXPECT_EQ(EasingLerps::EasingLerp(Type::Expo, IO::EaseInOut, 0, 3, 5, 2), 3.0f);
    EXPECT_EQ(EasingLerps::EasingLerp(Type::Expo, IO::EaseInOut, 2, 3, 5, 2), 8.0f);
    EXPECT_EQ(EasingLerps::EasingLerp(Type::Elastic, IO::EaseInOut, 2, 3, 5, 2), 8.0f);
    EXPECT_EQ(EasingLerps::EasingLerp(Type::Elastic, IO::EaseInOut, 0, 3, 5, 2), 3.0f);
    EXPECT_EQ(EasingLerps::EasingLerp(Type::Elastic, IO::EaseIn, 2, 3, 5, 2), 8.0f);
    EXPECT_EQ(EasingLerps::EasingLerp(Type::Elastic, IO::EaseOut, 0, 3, 5, 2), 3.0f);
    // At u = 1 the last parabola still applies. The expectation repeats its single-precision
    // arithmetic instead of stating 1, so rounding in that sum is part of the expected result.
    EXPECT_EQ(EasingLerps::EasingLerp(Type::Bounce, IO::EaseOut, 1, 0, 1, 1),
              7.5625f * (1 - 0.95454544f) * (1 - 0.95454544f) + 0.984375f);
    // In-out Back uses s' = 2.5949095f (the single-precision product), giving exactly this float.
    EXPECT_EQ(EasingLerps::EasingLerp(Type::Back, IO::EaseInOut, 0.25f, 0, 1, 1), -0.09968183934688568f);
    EXPECT_EQ(EasingLerps::EasingLerp(Type::Quad, IO::EaseIn, 2, 0, 1, 1), 4.0f);  // not clamped
    // The time is twice the duration, so the root is taken of 1 - 4 = -3. NaN compares unequal to
    // itself, hence isnan rather than EXPECT_EQ.
    EXPECT_TRUE(std::isnan(EasingLerps::EasingLerp(Type::Circ, IO::EaseIn, 2, 0, 1, 1)));
}

TEST(EasingLerps, BackDipsBeforeRising) {
    float lowest = 1, at = 0;
    for (int k = 0; k <= 1000; ++k) {
        float t = k / 1000.0f;
        float v = EasingLerps::EasingLerp(Type::Back, IO::EaseIn, t, 0, 1, 1);
        if (v < lowest) { lowest = v; at = t; }
    }
    // The minimum of v * v * ((s + 1) * v - s) lies at v = 2s / (3(s + 1)), which is 0.42 for s =
    // 1.70158, and the value there is -0.1.
    EXPECT_NEAR(lowest, -0.1, 0.001);
    EXPECT_NEAR(at, 0.42, 0.01);
}

TEST(EasingLerps, UnknownSelectorsFallBack) {
    for (float t : {0.1f, 0.37f, 0.8f}) {
        float sineIn = EasingLerps::EasingLerp(Type::Sine, IO::EaseIn, t, 0, 1, 1);
        // Types on either side of the valid range must give the Sine curve, and an unknown
        // direction must act as EaseIn. Equality is exact because the same formula should run for
        // both calls.
        EXPECT_EQ(EasingLerps::EasingLerp(static_cast<Type>(9), IO::EaseIn, t, 0, 1, 1), sineIn);
        EXPECT_EQ(EasingLerps::EasingLerp(static_cast<Type>(-1), IO::EaseIn, t, 0, 1, 1), sineIn);
        EXPECT_EQ(EasingLerps::EasingLerp(Type::Cubic, static_cast<IO>(3), t, 0, 1, 1),
                  EasingLerps::EasingLerp(Type::Cubic, IO::EaseIn, t, 0, 1, 1));
    }
}
