/*
 * Does the scalar maths too long to sit inline: wrapping, easing, powers of two, colour-space
 * curves and the bit work of half floats. The angle functions all reduce a difference through
 * Repeat to the shorter way round, then hand on to the linear versions or add it themselves.
 * Nothing is kept between calls; SmoothDamp's velocity lives with the caller.
 */
#include "engine/math/Mathf.h"

#include "engine/math/Half.h"

#include <cstring>

namespace Engine {

// An empty list gives 0. The search starts from the first element, so a NaN there stays the
// result, while a later NaN fails the comparison and is passed over.
float Mathf::Min(std::initializer_list<float> values) {
    if (values.size() == 0) return 0.0f;
    float m = *values.begin();
    for (float v : values) if (v < m) m = v;
    return m;
}
float Mathf::Max(std::initializer_list<float> values) {
    if (values.size() == 0) return 0.0f;
    float m = *values.begin();
    for (float v : values) if (v > m) m = v;
    return m;
}
int Mathf::Min(std::initializer_list<int> values) {
    if (values.size() == 0) return 0;
    int m = *values.begin();
    for (int v : values) if (v < m) m = v;
    return m;
}
int Mathf::Max(std::initializer_list<int> values) {
    if (values.size() == 0) return 0;
    int m = *values.begin();
    for (int v : values) if (v > m) m = v;
    return m;
}

// Floor, unlike truncation, wraps negatives upward: Repeat(-30, 360) is -30 + 360 = 330. The clamp
// catches rounding, so a tiny negative t can give length itself. length must not be 0.
float Mathf::Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// Folds a wrap of twice the length around its middle: PingPong(5, 3) wraps to 5 in 0..6, then
// gives 3 - |5 - 3| = 1.
float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

// A reversed range works too: from 10 to 0, the value 2.5 gives -7.5 / -10 = 0.75. Equal ends give
// 0 rather than a division by zero.
float Mathf::InverseLerp(float a, float b, float value) {
    if (a != b) return Clamp01((value - a) / (b - a));
    return 0.0f;
}

// The signed shorter turn: 350 to 10 wraps -340 to 20, and 10 to 350 wraps to 340, then -20. An
// exact half turn stays +180.
float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

// The result is not wrapped back: halfway from 350 to 10 is 360, not 0.
float Mathf::LerpAngle(float a, float b, float t) {
    float delta = Repeat(b - a, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return a + delta * Clamp01(t);
}

// A negative maxDelta never passes this test, so the value moves away from the target.
float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

// The target is rebuilt next to current so that the step crosses the 0/360 seam: 350 towards 10 by
// 5 aims at 370 and gives 355. Once within reach, the caller's own target comes back instead.
float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    float deltaAngle = DeltaAngle(current, target);
    if (-maxDelta < deltaAngle && deltaAngle < maxDelta) return target;
    target = current + deltaAngle;
    return MoveTowards(current, target, maxDelta);
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The cubic 3t² - 2t³ is flat at both ends: t = 0.25 becomes 0.1875 - 0.03125 = 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

// Dividing by absmax first makes absmax map to itself, and larger sizes pass unchanged. The power
// is taken of the size alone and the sign put back, as a negative base with a fractional exponent
// would give NaN.
float Mathf::Gamma(float value, float absmax, float gamma) {
    bool negative = value < 0.0f;
    float absval = std::fabs(value);
    if (absval > absmax) return negative ? -absval : absval;
    float result = std::pow(absval / absmax, gamma) * absmax;
    return negative ? -result : result;
}

// The tolerance is a millionth of the larger size. The floor of eight Epsilons is needed because
// the comparison is strict: without it 0 would not match 0.
bool Mathf::Approximately(float a, float b) {
    return std::fabs(b - a) < Max(0.000001f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

// A damped spring step. The caller must keep currentVelocity between calls, as it is both read and
// updated here.
float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the distance to the target limits the speed; the target is then moved to match, and
    // the real one is kept in originalTo for the overshoot test.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never overshoot the target.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        // With current already on the target this branch runs even at a deltaTime of 0, where the
        // division would be 0 / 0.
        currentVelocity = deltaTime > 0.0f ? (output - originalTo) / deltaTime : 0.0f;
    }
    return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                             float maxSpeed, float deltaTime) {
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

// Copies the top set bit into all lower ones and adds one: 20 gives 19, then 31, then 32.
// Subtracting first keeps exact powers as they are. Above 2^30 the next power does not fit an int,
// and 0 says so.
int Mathf::NextPowerOfTwo(int value) {
    if (value <= 1) return 1;
    if (value > (1 << 30)) return 0;
    unsigned v = static_cast<unsigned>(value) - 1;
    v |= v >> 1; v |= v >> 2; v |= v >> 4; v |= v >> 8; v |= v >> 16;
    return static_cast<int>(v + 1);
}

// A tie goes up: 24 lies 8 from both 16 and 32 and gives 32. When there is no next power the
// answer is 2^30.
int Mathf::ClosestPowerOfTwo(int value) {
    if (value <= 1) return 1;
    int next = NextPowerOfTwo(value);
    if (next == 0) return 1 << 30;
    int prev = next >> 1;
    return (next - value) <= (value - prev) ? next : prev;
}

// The sRGB curve below 1 and a plain 2.2 power from 1 up; both meet at 1. Negative input stays
// negative through the linear part.
float Mathf::GammaToLinearSpace(float value) {
    if (value <= 0.04045f) return value / 12.92f;
    if (value < 1.0f) return std::pow((value + 0.055f) / 1.055f, 2.4f);
    return std::pow(value, 2.2f);
}

// Unlike the other direction, negative input becomes 0.
float Mathf::LinearToGammaSpace(float value) {
    if (value <= 0.0f) return 0.0f;
    if (value <= 0.0031308f) return 12.92f * value;
    if (value < 1.0f) return 1.055f * std::pow(value, 0.4166667f) - 0.055f;
    return std::pow(value, 0.45454545f);
}

uint16_t Mathf::FloatToHalf(float value) { return FloatToHalfBits(value); }
float Mathf::HalfToFloat(uint16_t value) { return HalfBitsToFloat(value); }

uint16_t FloatToHalfBits(float value) {
    uint32_t f;
    std::memcpy(&f, &value, sizeof f);
    const uint32_t sign = (f >> 16) & 0x8000u;
    const uint32_t absf = f & 0x7fffffffu;
    if (absf >= 0x7f800000u) {  // infinity or NaN (kept quiet, payload's top bits kept)
        if (absf == 0x7f800000u) return static_cast<uint16_t>(sign | 0x7c00u);
        return static_cast<uint16_t>(sign | 0x7e00u | ((absf >> 13) & 0x3ffu));
    }
    if (absf >= 0x477ff000u) return static_cast<uint16_t>(sign | 0x7c00u);  // >= 65520 rounds up to infinity
    if (absf < 0x38800000u) {  // below 2^-14: a half subnormal or zero
        const uint32_t e = absf >> 23;
        // Below 2^-25, half the smallest subnormal, everything rounds to a zero that keeps its
        // sign.
        if (e < 102) return static_cast<uint16_t>(sign);
        const uint32_t mant = (absf & 0x7fffffu) | 0x800000u;
        // A half subnormal counts units of 2^-24, and the float is mant * 2^(e - 150), so the
        // count is mant shifted right by 126 - e. Rounding up from 0x3ff gives 0x400, which is
        // already the smallest normal half.
        const uint32_t shift = 126 - e;
        uint32_t result = mant >> shift;
        const uint32_t rem = mant & ((1u << shift) - 1u);
        const uint32_t halfway = 1u << (shift - 1);
        if (rem > halfway || (rem == halfway && (result & 1u))) ++result;
        return static_cast<uint16_t>(sign | result);
    }
    // Moves the exponent from a bias of 127 to one of 15: 1.0 has 127, becomes 15, and packs to
    // 0x3c00.
    const uint32_t e = (absf >> 23) - 127 + 15;
    const uint32_t mant = absf & 0x7fffffu;
    uint32_t result = (e << 10) | (mant >> 13);
    const uint32_t rem = mant & 0x1fffu;
    if (rem > 0x1000u || (rem == 0x1000u && (result & 1u))) ++result;  // a carry moves into the exponent
    return static_cast<uint16_t>(sign | result);
}

// Exact for finite input, since a float holds every half value without rounding.
float HalfBitsToFloat(uint16_t h) {
    const uint32_t sign = static_cast<uint32_t>(h & 0x8000u) << 16;
    const uint32_t e = (h >> 10) & 0x1fu;
    const uint32_t m = h & 0x3ffu;
    uint32_t bits;
    if (e == 0) {
        if (m == 0) {
            bits = sign;
        } else {
            // A subnormal half is a normal float, so ldexp finds its exponent: m = 1 gives 2^-24.
            float v = std::ldexp(static_cast<float>(m), -24);
            std::memcpy(&bits, &v, sizeof bits);
            bits |= sign;
        }
    } else if (e == 31) {
        bits = sign | 0x7f800000u | (m << 13);
    } else {
        bits = sign | ((e - 15 + 127) << 23) | (m << 13);
    }
    float out;
    std::memcpy(&out, &bits, sizeof out);
    return out;
}

}  // namespace Engine
