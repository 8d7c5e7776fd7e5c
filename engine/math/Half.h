#pragma once
// IEEE 754 binary16 ("half") floats: conversions round to nearest, ties to even; overflow gives
// infinity, NaN stays NaN.
#include <cstdint>

#include "engine/math/Vector.h"

namespace Engine {

uint16_t FloatToHalfBits(float value);
float HalfBitsToFloat(uint16_t bits);

// A value as it comes back from half precision (the precision the room's events carry positions
// and speeds at): what clients in step hold alike, where the last bits of a float left to each
// client's own arithmetic need not be.
inline float HalfRounded(float value) { return HalfBitsToFloat(FloatToHalfBits(value)); }
inline Vector3 HalfRounded(const Vector3& v) { return Vector3(HalfRounded(v.x), HalfRounded(v.y), HalfRounded(v.z)); }

struct Half {
    uint16_t bits = 0;

    constexpr Half() = default;
    Half(float value) : bits(FloatToHalfBits(value)) {}  // NOLINT: converts like a number
    static constexpr Half FromBits(uint16_t raw) {
        Half h;
        h.bits = raw;
        return h;
    }
    operator float() const { return HalfBitsToFloat(bits); }  // NOLINT
    float ToFloat() const { return HalfBitsToFloat(bits); }

    static constexpr float MaxValue = 65504.0f;
    friend constexpr bool SameBits(Half a, Half b) { return a.bits == b.bits; }
};

}  // namespace Engine
