#pragma once
// The bit-level tests that exact shortcuts rest on. Two values are the same when every
// component is, bit for bit (a -0 is not a +0). A float is kept by an identity step when the
// step gives it back as it is: a product with 1 and a signed zero added or taken away do, for
// every finite float but -0 (which the zeros may turn into +0); 0 times an infinity is not 0.
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace Engine {

inline bool SameBits(const Vector3& a, const Vector3& b) {
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) && std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
           std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
}
inline bool SameBits(const Quaternion& a, const Quaternion& b) {
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) && std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
           std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z) && std::bit_cast<uint32_t>(a.w) == std::bit_cast<uint32_t>(b.w);
}

inline bool KeptByIdentity(float f) { return std::isfinite(f) && std::bit_cast<uint32_t>(f) != 0x80000000u; }
inline bool KeptByIdentity(const Vector3& v) { return KeptByIdentity(v.x) && KeptByIdentity(v.y) && KeptByIdentity(v.z); }
// The four tests at once, without a branch for each: a float is not finite when its exponent
// bits are all set.
inline bool KeptByIdentity(const Quaternion& q) {
    auto lost = [](float f) {
        const uint32_t u = std::bit_cast<uint32_t>(f);
        return ((u & 0x7F800000u) == 0x7F800000u) | (u == 0x80000000u);
    };
    return !(lost(q.x) | lost(q.y) | lost(q.z) | lost(q.w));
}

}  // namespace Engine
