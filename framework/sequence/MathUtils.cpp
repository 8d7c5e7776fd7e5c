#include "framework/sequence/MathUtils.h"

namespace KORVA::Sequence::Utils {

bool MathUtils::IsPow2(int v) { return v >= 1 && (v & (v - 1)) == 0; }

int MathUtils::CeilToPow2(int v) {
    if (v < 1) return 1;
    // Unsigned, so that a value above 2^30 wraps instead of overflowing.
    uint32_t w = static_cast<uint32_t>(v) - 1u;
    w |= w >> 1;
    w |= w >> 2;
    w |= w >> 4;
    w |= w >> 8;
    w |= w >> 16;
    return static_cast<int>(w + 1u);
}

int MathUtils::RepeatPow2(int v, int max) {
    return static_cast<int>(static_cast<uint32_t>(v) & (static_cast<uint32_t>(max) - 1u));
}

int MathUtils::Repeat(int v, int max) {
    if (max == 0) return v;
    // 64-bit, so that -INT_MIN and a negative max stay defined.
    const int64_t m = max;
    if (v >= 0) return static_cast<int>(static_cast<int64_t>(v) % m);
    return static_cast<int>(m - ((-static_cast<int64_t>(v)) % m));
}

float MathUtils::SafeDivide(float left, float right, float errorValue) {
    return right == 0.0f ? errorValue : left / right;
}

}  // namespace KORVA::Sequence::Utils
