#include "framework/sequence/MathUtils.h"

#include "framework/utility/MathUtils.h"

namespace KORVA::Sequence::Utils {

bool MathUtils::IsPow2(int v) { return Framework::Utility::MathUtils::IsPow2(v); }

int MathUtils::CeilToPow2(int v) { return Framework::Utility::MathUtils::CeilToPow2(v); }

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
