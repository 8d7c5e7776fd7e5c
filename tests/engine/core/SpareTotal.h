#pragma once
// The spare recycled blocks this thread holds, summed over every size class: a test of a type
// that keeps its storage on recycled blocks sees the total rise when an instance goes and fall
// back when the next one of its shape is made, whatever sizes its blocks happen to have.
#include <cstddef>

#include "engine/core/RecycledFrames.h"

namespace frame_test {

inline std::size_t SpareTotal() {
    std::size_t total = 0;
    // The fine classes, 32 bytes apart up to 2 KiB, then one class per power of two.
    for (std::size_t size = 32; size <= 2048; size += 32) total += Engine::RecycledFrames::SpareCount(size);
    for (std::size_t size = 4096; size <= 64 * 1024; size *= 2) total += Engine::RecycledFrames::SpareCount(size);
    return total;
}

}  // namespace frame_test
