#include "engine/physics/BroadPhase.h"

#include <algorithm>
#include <cmath>

namespace Engine {

using PhysicsGeometry::BoundsOverlap;
using PhysicsGeometry::Prism;

void BruteForceBroadPhase::FindPairs(std::span<const Prism> shapes, std::vector<uint64_t>& pairs) {
    const auto n = static_cast<uint32_t>(shapes.size());
    for (uint32_t i = 0; i < n; ++i) {
        const Prism& a = shapes[i];
        for (uint32_t j = i + 1; j < n; ++j) {
            if (BoundsOverlap(a, shapes[j])) pairs.push_back(PackPair(i, j));
        }
    }
}

namespace {

// A cell coordinate; coordinates far outside any stage are clamped, which only makes cells
// there larger.
int32_t CellOf(float v, float cellSize) {
    const float c = std::floor(v / cellSize);
    return static_cast<int32_t>(std::clamp(c, -1.0e9f, 1.0e9f));
}

uint64_t CellKey(int32_t x, int32_t z) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
}

constexpr int64_t kMaxCellsPerShape = 64;

}  // namespace

void GridBroadPhase::FindPairs(std::span<const Prism> shapes, std::vector<uint64_t>& pairs) {
    entries_.clear();
    large_.clear();
    const auto n = static_cast<uint32_t>(shapes.size());
    for (uint32_t i = 0; i < n; ++i) {
        const Prism& s = shapes[i];
        const int32_t x0 = CellOf(s.minX, cellSize_), x1 = CellOf(s.maxX, cellSize_);
        const int32_t z0 = CellOf(s.minZ, cellSize_), z1 = CellOf(s.maxZ, cellSize_);
        const int64_t cells = (int64_t{x1} - x0 + 1) * (int64_t{z1} - z0 + 1);
        if (cells > kMaxCellsPerShape) {
            large_.push_back(i);
            continue;
        }
        for (int32_t x = x0; x <= x1; ++x)
            for (int32_t z = z0; z <= z1; ++z) entries_.push_back({CellKey(x, z), i});
    }
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        return a.cell < b.cell || (a.cell == b.cell && a.index < b.index);
    });
    // Within each cell, every pair; a pair sharing several cells is taken only in the cell that
    // holds the low corner of the two bounds' overlap.
    const size_t count = entries_.size();
    for (size_t begin = 0; begin < count;) {
        size_t end = begin + 1;
        while (end < count && entries_[end].cell == entries_[begin].cell) ++end;
        const uint64_t cell = entries_[begin].cell;
        for (size_t p = begin; p < end; ++p) {
            const Prism& a = shapes[entries_[p].index];
            for (size_t q = p + 1; q < end; ++q) {
                const Prism& b = shapes[entries_[q].index];
                if (!BoundsOverlap(a, b)) continue;
                const uint64_t corner =
                    CellKey(CellOf(std::max(a.minX, b.minX), cellSize_), CellOf(std::max(a.minZ, b.minZ), cellSize_));
                if (corner == cell) pairs.push_back(PackPair(entries_[p].index, entries_[q].index));
            }
        }
        begin = end;
    }
    // Large shapes against everything; a pair of two large ones once.
    for (size_t k = 0; k < large_.size(); ++k) {
        const uint32_t big = large_[k];
        for (uint32_t other = 0; other < n; ++other) {
            if (other == big) continue;
            const bool otherLarge = std::binary_search(large_.begin(), large_.end(), other);
            if (otherLarge && other < big) continue;
            if (!BoundsOverlap(shapes[big], shapes[other])) continue;
            pairs.push_back(big < other ? PackPair(big, other) : PackPair(other, big));
        }
    }
}

std::unique_ptr<BroadPhase> MakeBroadPhase(BroadPhaseKind kind) {
    if (kind == BroadPhaseKind::BruteForce) return std::make_unique<BruteForceBroadPhase>();
    return std::make_unique<GridBroadPhase>();
}

}  // namespace Engine
