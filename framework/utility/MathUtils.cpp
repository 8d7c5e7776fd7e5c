/*
 * Projects screen points onto a horizontal plane, intersects segments seen from above, and
 * supplies wrapping, shaking and guarded division. The functions keep no state and report special
 * cases through their return value: a zero vector, false, or the caller's own error value.
 */
#include "framework/utility/MathUtils.h"

#include <cmath>
#include <limits>
#include <type_traits>

#include "engine/render/Camera.h"
#include "engine/math/MathsGeometry.h"

namespace Framework::Utility {

Engine::Vector3 MathUtils::GetWorldPositionOnPlaneXZ(const Engine::Camera& cam, const Engine::Vector3& screenPosition,
                                                     float yHeight) {
    const Engine::Ray ray = cam.ScreenPointToRay(screenPosition);
    const Engine::Plane plane(Engine::Vector3::up(), Engine::Vector3(0.0f, yHeight, 0.0f));
    float enter = 0.0f;
    if (!plane.Raycast(ray, enter)) return Engine::Vector3::zero();
    return ray.origin() + ray.direction() * enter;
}

Engine::Vector3 MathUtils::GetWorldPositionOnPlaneXZWithResolution(const Engine::Camera& cam,
                                                                   const Engine::Vector3& screenPosition, float yHeight,
                                                                   const Engine::Vector2& resolution,
                                                                   const Engine::Vector2& screenSize) {
    // Rescales from screenSize pixels to resolution pixels: x = 960 on a 1920 wide screen becomes
    // 640 for a width of 1280. Both components of screenSize must be non-zero.
    const Engine::Vector3 scaled(screenPosition.x * (resolution.x / screenSize.x),
                                 screenPosition.y * (resolution.y / screenSize.y), screenPosition.z);
    return GetWorldPositionOnPlaneXZ(cam, scaled, yHeight);
}

// Solves A + t(B - A) = C + u(D - C) in x and z; the heights of C and D play no part. With (x, z)
// points A (0, 0), B (4, 0), C (1, -1) and D (1, 3), denom is 16, t and u are both 0.25, and the
// crossing is at (1, 0).
bool MathUtils::IntersectLines(Engine::Vector3& result, const Engine::Vector3& posA, const Engine::Vector3& posB,
                               const Engine::Vector3& posC, const Engine::Vector3& posD) {
    const Engine::Vector3 b = posB - posA;
    const Engine::Vector3 d = posD - posC;
    const float denom = d.z * b.x - d.x * b.z;
    const float t = (d.x * (posA.z - posC.z) - d.z * (posA.x - posC.x)) / denom;
    const float u = (b.x * (posA.z - posC.z) - b.z * (posA.x - posC.x)) / denom;
    // A zero denominator gives non-finite quotients, which fail these tests.
    if (u >= 0.0f && u <= 1.0f && t >= 0.0f && t <= 1.0f) {
        result = posA + t * (posB - posA);
        return true;
    }
    result = Engine::Vector3::zero();
    return false;
}

int MathUtils::CeilToPow2(int v) {
    if (v < 1) return 1;
    // Taking one off first keeps exact powers as they are: 8 becomes 7 and returns to 8. The
    // shifts then copy the top bit into every lower one, so 5 goes 4, 6, 7 and ends as 8.
    auto w = static_cast<uint32_t>(v) - 1u;
    w |= w >> 1;
    w |= w >> 2;
    w |= w >> 4;
    w |= w >> 8;
    w |= w >> 16;
    return static_cast<int>(w + 1u);
}

// Negative input gives a result from 1 to max, not 0 to max - 1: Repeat(-5, 4) is 3.
int MathUtils::Repeat(int v, int max) {
    if (v >= 0) return v % max;
    // -v of the lowest int would overflow; its remainder is taken in 64 bits.
    const auto remainder = static_cast<int>((-static_cast<int64_t>(v)) % max);
    return max - remainder;
}

// A sine with frequency full swings over time 0 to 1, its height shrinking linearly by decay.
// Frequency 1, amplitude 2 and decay 1 at time 0.25 give 2 - 0.5 = 1.5; a decay of 1 reaches zero
// at time 1.
float MathUtils::Shake(int frequency, float amplitude, float decay, float normalizedTime) {
    const float s = std::sin(static_cast<float>(frequency) * 6.2831855f * normalizedTime) * amplitude;
    return s - decay * normalizedTime * s;
}

namespace {

template <class T>
T SignedDivide(T left, T right, T errorValue) {
    if (right == 0) return errorValue;
    // The lowest value divided by -1 wraps to itself instead of trapping.
    if (right == -1) return static_cast<T>(0 - static_cast<std::make_unsigned_t<T>>(left));
    return static_cast<T>(left / right);
}

}  // namespace

// The 8 and 16 bit types divide in 32 bits, so -128 / -1 is 128 there and wraps back to -128 in
// the cast.
int8_t MathUtils::SafeDivide(int8_t l, int8_t r, int8_t e) { return r == 0 ? e : static_cast<int8_t>(int32_t(l) / int32_t(r)); }
uint8_t MathUtils::SafeDivide(uint8_t l, uint8_t r, uint8_t e) { return r == 0 ? e : static_cast<uint8_t>(l / r); }
int16_t MathUtils::SafeDivide(int16_t l, int16_t r, int16_t e) { return r == 0 ? e : static_cast<int16_t>(int32_t(l) / int32_t(r)); }
uint16_t MathUtils::SafeDivide(uint16_t l, uint16_t r, uint16_t e) { return r == 0 ? e : static_cast<uint16_t>(l / r); }
int32_t MathUtils::SafeDivide(int32_t l, int32_t r, int32_t e) { return SignedDivide(l, r, e); }
uint32_t MathUtils::SafeDivide(uint32_t l, uint32_t r, uint32_t e) { return r == 0 ? e : l / r; }
int64_t MathUtils::SafeDivide(int64_t l, int64_t r, int64_t e) { return SignedDivide(l, r, e); }
uint64_t MathUtils::SafeDivide(uint64_t l, uint64_t r, uint64_t e) { return r == 0 ? e : l / r; }
// Just an exact zero of either sign gives the error value; a tiny divisor can still produce
// infinity.
float MathUtils::SafeDivide(float l, float r, float e) { return r == 0.0f ? e : l / r; }
double MathUtils::SafeDivide(double l, double r, double e) { return r == 0.0 ? e : l / r; }

}  // namespace Framework::Utility
