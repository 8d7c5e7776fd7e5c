#pragma once
// Integer helpers of the sequence library's power-of-two rings.
#include <cstdint>

namespace KORVA::Sequence::Utils {

struct MathUtils {
    // v >= 1 with a single bit set.
    static bool IsPow2(int v);
    // 1 for v < 1, else the smallest power of two >= v (1 -> 1, 3 -> 4, 1025 -> 2048). Defined up
    // to 2^30; above that no power of two fits in an int.
    static int CeilToPow2(int v);
    // v modulo a power-of-two max, 0..max-1, negative v too.
    static int RepeatPow2(int v, int max);
    // v >= 0: v mod max; v < 0: max - ((-v) mod max), so an exact negative multiple of max gives
    // max itself (Repeat(-4, 4) == 4, Repeat(-1, 4) == 3). max 0 leaves v unchanged.
    static int Repeat(int v, int max);
    // errorValue when right is exactly 0, else left / right.
    static float SafeDivide(float left, float right, float errorValue);
};

}  // namespace KORVA::Sequence::Utils
