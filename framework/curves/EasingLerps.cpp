/*
 * Computes eased values from elapsed time, a start a, a change b and a duration d. EasingLerp
 * picks the family, the family's function picks the direction, and the function for that direction
 * does the arithmetic. An in-out curve is built from two halves, scaled so that they meet at a +
 * b/2 in the middle; the sine version gets there with a single cosine. No state is kept between
 * calls. Regrouping a sum or product can change the last bits of a result, so the order of
 * operations matters.
 */
#include "framework/curves/EasingLerps.h"

#include <cmath>
#include <numbers>

// Every client must land on the same floats, so each step below is written in the precision
// the game has always used: single precision, with the trigonometry and the powers of two
// done in double and rounded back.
namespace Ovani {
namespace {

constexpr double kPi = std::numbers::pi;
// Already rounded to float, unlike kPi. Using one in place of the other can change the elastic
// curves' last bits.
constexpr float kTwoPiF = 6.2831855f;

// Only the power is computed in double: the exponent arrives already rounded to float.
inline float Pow2(float exponent) { return static_cast<float>(std::pow(2.0, static_cast<double>(exponent))); }
inline float SinD(double x) { return static_cast<float>(std::sin(x)); }
inline float CosD(double x) { return static_cast<float>(std::cos(x)); }

// One arc of the bounce, as a fraction of the change.
float BounceK(float r) {
    // The factor 7.5625 is 2.75 squared, so neighbouring arcs meet at 1: a half-width of 0.5 /
    // 2.75 adds 0.25 to the second arc's low point of 0.75. For r = 0.5 that arc gives 7.5625 *
    // 0.002066 + 0.75, about 0.7656.
    if (r < 1.0f / 2.75f) return 7.5625f * r * r;
    if (r < 2.0f / 2.75f) {
        r -= 1.5f / 2.75f;
        return 7.5625f * r * r + 0.75f;
    }
    // Compared in double, while the two limits above are float; a value right at the edge could
    // otherwise fall into a different arc.
    if (static_cast<double>(r) < 2.5 / 2.75) {
        r -= 2.25f / 2.75f;
        return 7.5625f * r * r + 0.9375f;
    }
    r -= 2.625f / 2.75f;
    return 7.5625f * r * r + 0.984375f;
}

}  // namespace

float EasingLerps::EasingLerp(EasingLerpsType type, EasingInOutType io, float time, float a, float b,
                              float lerpTotal) {
    switch (type) {
        case EasingLerpsType::Quad: return EaseQuad(io, time, a, b, lerpTotal);
        case EasingLerpsType::Cubic: return EaseCubic(io, time, a, b, lerpTotal);
        case EasingLerpsType::Quint: return EaseQuint(io, time, a, b, lerpTotal);
        case EasingLerpsType::Expo: return EaseExpo(io, time, a, b, lerpTotal);
        case EasingLerpsType::Circ: return EaseCirc(io, time, a, b, lerpTotal);
        case EasingLerpsType::Back: return EaseBack(io, time, a, b, lerpTotal);
        case EasingLerpsType::Elastic: return EaseElastic(io, time, a, b, lerpTotal);
        case EasingLerpsType::Bounce: return EaseBounce(io, time, a, b, lerpTotal);
        // Sine shares the default label, so a type outside the enum still yields a curve.
        case EasingLerpsType::Sine:
        default: return EaseSine(io, time, a, b, lerpTotal);
    }
}

// Generates one family's direction switch; a direction that is neither EaseInOut nor EaseOut falls
// through to EaseIn. EaseBack is written by hand because its functions take the extra s.
#define OVANI_EASE_FAMILY(Family)                                                              \
    float EasingLerps::Ease##Family(EasingInOutType io, float time, float a, float b, float d) { \
        if (io == EasingInOutType::EaseInOut) return EaseInOut##Family(time, a, b, d);          \
        if (io == EasingInOutType::EaseOut) return EaseOut##Family(time, a, b, d);              \
        return EaseIn##Family(time, a, b, d);                                                  \
    }
OVANI_EASE_FAMILY(Sine)
OVANI_EASE_FAMILY(Quad)
OVANI_EASE_FAMILY(Cubic)
OVANI_EASE_FAMILY(Quint)
OVANI_EASE_FAMILY(Expo)
OVANI_EASE_FAMILY(Circ)
OVANI_EASE_FAMILY(Elastic)
OVANI_EASE_FAMILY(Bounce)
#undef OVANI_EASE_FAMILY

float EasingLerps::EaseBack(EasingInOutType io, float time, float a, float b, float d) {
    // With this value the ease-in first dips to about a - 0.1 * b, near t = 0.42, and the ease-out
    // overshoots the end by the same share.
    constexpr float s = 1.70158f;
    if (io == EasingInOutType::EaseInOut) return EaseInOutBack(time, a, b, d, s);
    if (io == EasingInOutType::EaseOut) return EaseOutBack(time, a, b, d, s);
    return EaseInBack(time, a, b, d, s);
}

// Sine
float EasingLerps::EaseInSine(float time, float a, float b, float d) {
    float t = time / d;
    return -b * CosD(static_cast<double>(t) * (kPi / 2.0)) + b + a;
}
float EasingLerps::EaseOutSine(float time, float a, float b, float d) {
    float t = time / d;
    return b * SinD(static_cast<double>(t) * (kPi / 2.0)) + a;
}
float EasingLerps::EaseInOutSine(float time, float a, float b, float d) {
    float c = CosD(kPi * static_cast<double>(time) / static_cast<double>(d));
    return -b / 2.0f * (c - 1.0f) + a;
}

// Quad
float EasingLerps::EaseInQuad(float time, float a, float b, float d) {
    float t = time / d;
    return b * t * t + a;
}
float EasingLerps::EaseOutQuad(float time, float a, float b, float d) {
    float t = time / d;
    return -b * t * (t - 2.0f) + a;
}
float EasingLerps::EaseInOutQuad(float time, float a, float b, float d) {
    float u = time / (d * 0.5f);
    if (u < 1.0f) return b / 2.0f * u * u + a;
    // Restarts the second half at 0 on a mirrored parabola. At the join it gives -b/2 * (0 - 1) =
    // b/2, just what the first half reaches.
    u -= 1.0f;
    return -b / 2.0f * (u * (u - 2.0f) - 1.0f) + a;
}

// Cubic
float EasingLerps::EaseInCubic(float time, float a, float b, float d) {
    float t = time / d;
    return b * t * t * t + a;
}
float EasingLerps::EaseOutCubic(float time, float a, float b, float d) {
    // Measured from the end, t runs from -1 to 0, so the cube plus 1 rises from 0 to 1 and
    // flattens out at the target.
    float t = time / d - 1.0f;
    return b * (t * t * t + 1.0f) + a;
}
float EasingLerps::EaseInOutCubic(float time, float a, float b, float d) {
    float u = time / (d * 0.5f);
    if (u < 1.0f) return b / 2.0f * u * u * u + a;
    u -= 2.0f;
    return b / 2.0f * (u * u * u + 2.0f) + a;
}

// Quint
float EasingLerps::EaseInQuint(float time, float a, float b, float d) {
    float t = time / d;
    return b * t * t * t * t * t + a;
}
float EasingLerps::EaseOutQuint(float time, float a, float b, float d) {
    float t = time / d - 1.0f;
    return b * (t * t * t * t * t + 1.0f) + a;
}
float EasingLerps::EaseInOutQuint(float time, float a, float b, float d) {
    float u = time / (d * 0.5f);
    if (u < 1.0f) return b / 2.0f * u * u * u * u * u + a;
    u -= 2.0f;
    return b / 2.0f * (u * u * u * u * u + 2.0f) + a;
}

// Expo
float EasingLerps::EaseInExpo(float time, float a, float b, float d) {
    // 2^-10 is not zero, so without this line the curve would start at a + b/1024. The end needs
    // no such line, since 2^0 is exactly 1.
    if (time == 0.0f) return a;
    return b * Pow2(10.0f * (time / d - 1.0f)) + a;
}
float EasingLerps::EaseOutExpo(float time, float a, float b, float d) {
    // Here the end is the inexact side: the formula alone would stop b/1024 short of a + b.
    if (time == d) return a + b;
    return b * (-Pow2(time * -10.0f / d) + 1.0f) + a;
}
float EasingLerps::EaseInOutExpo(float time, float a, float b, float d) {
    // Both ends need a fixed value, since each half would miss its end by b/2048.
    if (time == 0.0f) return a;
    if (time == d) return a + b;
    float u = time / (d * 0.5f);
    if (u < 1.0f) return b / 2.0f * Pow2(10.0f * (u - 1.0f)) + a;
    u -= 1.0f;
    return b / 2.0f * (-Pow2(-10.0f * u) + 2.0f) + a;
}

// Circ
float EasingLerps::EaseInCirc(float time, float a, float b, float d) {
    float t = time / d;
    // The root needs t between -1 and 1: a time past d yields NaN, not an overshoot.
    return -b * (std::sqrt(1.0f - t * t) - 1.0f) + a;
}
float EasingLerps::EaseOutCirc(float time, float a, float b, float d) {
    float t = time / d - 1.0f;
    return b * std::sqrt(1.0f - t * t) + a;
}
float EasingLerps::EaseInOutCirc(float time, float a, float b, float d) {
    float u = time / (d * 0.5f);
    if (u < 1.0f) return -b / 2.0f * (std::sqrt(1.0f - u * u) - 1.0f) + a;
    u -= 2.0f;
    return b / 2.0f * (std::sqrt(1.0f - u * u) + 1.0f) + a;
}

// Back
float EasingLerps::EaseInBack(float time, float a, float b, float d, float s) {
    float t = time / d;
    return b * t * t * ((s + 1.0f) * t - s) + a;
}
float EasingLerps::EaseOutBack(float time, float a, float b, float d, float s) {
    float t = time / d - 1.0f;
    return b * (t * t * ((s + 1.0f) * t + s) + 1.0f) + a;
}
float EasingLerps::EaseInOutBack(float time, float a, float b, float d, float s) {
    float u = time / (d * 0.5f);
    // Single precision throughout: s' is 2.5949095f, not the double product rounded once.
    float s2 = s * 1.525f;
    // The larger s2 offsets the halving, so the dip stays near 0.1 * b. At u = 1 the s2 terms
    // cancel and b/2 remains, so the halves join for any s.
    if (u < 1.0f) return b / 2.0f * (u * u * ((s2 + 1.0f) * u - s2)) + a;
    u -= 2.0f;
    return b / 2.0f * (u * u * ((s2 + 1.0f) * u + s2) + 2.0f) + a;
}

// Elastic
float EasingLerps::EaseInElastic(float time, float a, float b, float d) {
    if (time == 0.0f) return a;
    float t = time / d;
    if (t == 1.0f) return a + b;
    float p = d * 0.3f;
    // A quarter of the period p. At the end of the curve the sine is therefore -1, and the formula
    // arrives at a + b.
    float q = p / 4.0f;
    t -= 1.0f;
    float arg = t * d - q;
    float sn = SinD(static_cast<double>(arg) * (2.0 * kPi) / static_cast<double>(p));
    return -(b * Pow2(10.0f * t) * sn) + a;
}
float EasingLerps::EaseOutElastic(float time, float a, float b, float d) {
    if (time == 0.0f) return a;
    float t = time / d;
    if (t == 1.0f) return a + b;
    float p = d * 0.3f;
    float q = p / 4.0f;
    // The phase is worked out in float and widened only for the sine, whereas EaseInElastic widens
    // before multiplying. The two forms can round differently.
    float sn = SinD(static_cast<double>((t * d - q) * kTwoPiF / p));
    return b * Pow2(-10.0f * t) * sn + b + a;
}
float EasingLerps::EaseInOutElastic(float time, float a, float b, float d) {
    if (time == 0.0f) return a;
    float u = time / (d * 0.5f);
    if (u == 2.0f) return a + b;
    float p = d * 0.45f;
    float q = p / 4.0f;
    // v is negative in the first half and positive in the second, so the swing grows towards the
    // middle and then fades. At v = 0 the sine is -1 and both formulas give a + b/2.
    float v = u - 1.0f;
    float sn = SinD(static_cast<double>((v * d - q) * kTwoPiF / p));
    if (u < 1.0f) return -0.5f * (b * Pow2(10.0f * v) * sn) + a;
    return b * Pow2(-10.0f * v) * sn * 0.5f + b + a;
}

// Bounce
float EasingLerps::EaseOutBounce(float time, float a, float b, float d) { return b * BounceK(time / d) + a; }
float EasingLerps::EaseInBounce(float time, float a, float b, float d) {
    // Ease-out played backwards and upside down. The inner call starts at 0 so that a is added
    // just once.
    return b - EaseOutBounce(d - time, 0.0f, b, d) + a;
}
float EasingLerps::EaseInOutBounce(float time, float a, float b, float d) {
    // Each half runs at double speed and half height. For d = 2 and time = 0.5 the inner time is
    // 1, BounceK(0.5) is 0.765625, and the result is a + 0.1171875 * b.
    if (time < d * 0.5f) return (b - EaseOutBounce(d - time * 2.0f, 0.0f, b, d)) * 0.5f + a;
    return EaseOutBounce(time * 2.0f - d, 0.0f, b, d) * 0.5f + b * 0.5f + a;
}

}  // namespace Ovani
