#pragma once
// The broad phase of the collision world: the pairs of shapes whose bounds overlap, for the
// exact test to look at. Two behind one interface, giving the same pairs: every pair tested
// against every other, and a uniform grid on the ground plane. The world sorts what the exact
// test keeps, so the order a broad phase finds pairs in never reaches the contacts.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/physics/Geometry.h"

namespace Engine {

enum class BroadPhaseKind { BruteForce, Grid, Adaptive };

class BroadPhase {
public:
    virtual ~BroadPhase() = default;
    // Appends each pair of indices i < j whose bounds overlap or touch, once, packed as
    // (i << 32) | j, in any order. `groups` (empty, or one a shape) leaves out the pairs of one
    // non-zero group, which never meet: a ball's trail of floors overlaps itself everywhere.
    // `off` (empty, or one a shape: 1 off, 0 on) leaves out every pair of a shape switched off: a
    // collider disabled for a step keeps its place, so that switching it on again where it was
    // costs no more than a flag.
    virtual void FindPairs(std::span<const PhysicsGeometry::Prism> shapes, std::span<const uint32_t> groups,
                           std::span<const uint8_t> off, std::vector<uint64_t>& pairs) = 0;
    void FindPairs(std::span<const PhysicsGeometry::Prism> shapes, std::vector<uint64_t>& pairs) {
        FindPairs(shapes, {}, {}, pairs);
    }
    // The same pairs as FindPairs, for as many shapes as at the last call, in the same order, of
    // which only those listed in `changed` (each once) may differ from then in shape or group;
    // any may have been switched off or on. A broad phase that keeps what it found may look
    // again only at the pairs of those; this one finds every pair again.
    virtual void FindPairsChanged(std::span<const PhysicsGeometry::Prism> shapes, std::span<const uint32_t> groups,
                                  std::span<const uint8_t> off, std::span<const uint32_t> changed,
                                  std::vector<uint64_t>& pairs) {
        (void)changed;
        FindPairs(shapes, groups, off, pairs);
    }
    // Whether FindPairsChanged gives its pairs in (i, j) order, so that they need no sorting.
    virtual bool ChangedInOrder() const { return false; }
};

// Whether shapes i and j are of one non-zero group.
inline bool OneGroup(std::span<const uint32_t> groups, uint32_t i, uint32_t j) {
    return !groups.empty() && groups[i] != 0 && groups[i] == groups[j];
}

// Whether shape i is switched off.
inline bool IsOff(std::span<const uint8_t> off, uint32_t i) { return !off.empty() && off[i] != 0; }

class BruteForceBroadPhase final : public BroadPhase {
public:
    using BroadPhase::FindPairs;
    void FindPairs(std::span<const PhysicsGeometry::Prism> shapes, std::span<const uint32_t> groups,
                   std::span<const uint8_t> off, std::vector<uint64_t>& pairs) override;
    bool ChangedInOrder() const override { return true; }
};

// Square cells of `cellSize` on XZ. A shape spanning more than a few dozen cells (a floor, a
// long wall) is tested against every other shape instead of being entered in each cell.
// The cells of its last full pass and the pairs of the last call are kept: FindPairsChanged
// keeps the pairs of two shapes that did not change at this call and looks again only for the
// pairs of those that did, in the cells for the shapes that are as they were at the full pass
// (a stage's fixed objects) and one by one for those that changed since, until a call changes
// so many that a full pass costs less. A shape switched off keeps its pairs, left out of what is
// found while it is off (a bullet whose collider blinks every other step); one that was off at
// the full pass is not in the cells, and counts as changed once it is on.
class GridBroadPhase final : public BroadPhase {
public:
    // Its lists start with the room of a busy field (they keep their room from call to call).
    explicit GridBroadPhase(float cellSize = 4.0f);
    using BroadPhase::FindPairs;
    void FindPairs(std::span<const PhysicsGeometry::Prism> shapes, std::span<const uint32_t> groups,
                   std::span<const uint8_t> off, std::vector<uint64_t>& pairs) override;
    void FindPairsChanged(std::span<const PhysicsGeometry::Prism> shapes, std::span<const uint32_t> groups,
                          std::span<const uint8_t> off, std::span<const uint32_t> changed,
                          std::vector<uint64_t>& pairs) override;
    bool ChangedInOrder() const override { return true; }
    float cellSize() const { return cellSize_; }
    // The next FindPairsChanged starts over with a full pass, whatever changed since the last call.
    void Forget() { haveBase_ = false; }

private:
    // A full pass for FindPairsChanged, its pairs sorted as the kept ones are given.
    void FullPassInOrder(std::span<const PhysicsGeometry::Prism> shapes, std::span<const uint32_t> groups,
                         std::span<const uint8_t> off, std::vector<uint64_t>& pairs);
    struct Entry {
        uint64_t cell;
        uint32_t index;
        uint32_t bucket;
    };
    // The pairs of shape `s` (changed since the full pass) with each shape in the cells or large
    // that did not, on or off.
    void PairsOfChanged(std::span<const PhysicsGeometry::Prism> shapes, std::span<const uint32_t> groups, uint32_t s,
                        std::vector<uint64_t>& pairs) const;
    float cellSize_;
    std::vector<Entry> entries_;
    std::vector<Entry> byBucket_;   // the full pass's entries by bucket
    std::vector<uint32_t> starts_;  // starts_[b]: where bucket b ends in byBucket_
    uint32_t bits_ = 0;             // log2 of the number of buckets
    std::vector<uint32_t> large_;   // ascending
    std::vector<uint8_t> isLarge_;  // a flag a shape, for the pass of the large ones
    std::vector<uint8_t> absent_;   // off at the full pass: in no cell
    std::vector<uint32_t> absentList_;  // those not on since, ascending
    // Whether a full pass was made, for how many shapes, and which shapes changed since (a flag
    // each, and the list of them): these are in no cell, or not where they are now.
    bool haveBase_ = false;
    size_t baseCount_ = 0;
    std::vector<uint8_t> stale_;
    std::vector<uint32_t> staleList_;
    // The pairs of the last call, sorted, those of shapes off included; which shapes changed at
    // this call (a flag each, and the list of them); the pairs found for those, and room to merge.
    std::vector<uint64_t> kept_;
    std::vector<uint8_t> now_;
    std::vector<uint32_t> nowList_;
    std::vector<uint64_t> fresh_;
    std::vector<uint64_t> merged_;
    std::vector<uint32_t> restStale_;  // the shapes changed since the full pass but not at this call
};

// Every pair tested, for at most 128 shapes, with what it found kept as a row of bits a shape
// (the shapes after it whose bounds meet its own, in another group or none, on or off; a word for
// each 64 shapes of the field): a call that names the shapes changed tests only their pairs again.
// Pairs come out in (i, j) order, as BroadPhase's FindPairs and FindPairsChanged find them; beyond
// 128 shapes, every pair at every call.
class KeptPairs {
public:
    static constexpr size_t kMaxShapes = 128;
    static constexpr size_t kWords = kMaxShapes / 64;
    using Shapes = std::span<const PhysicsGeometry::Prism>;
    void All(Shapes shapes, std::span<const uint32_t> groups, std::span<const uint8_t> off,
             std::vector<uint64_t>& pairs);
    void Changed(Shapes shapes, std::span<const uint32_t> groups, std::span<const uint8_t> off,
                 std::span<const uint32_t> changed, std::vector<uint64_t>& pairs);
    // The shapes in `changed` changed at a call another broad phase answered: the next Changed
    // looks at their pairs again as well as at those of the shapes it is given.
    void Skip(std::span<const uint32_t> changed);
    // The next call starts over with every pair.
    void Forget() { filled_ = false; }

private:
    // Each for rows of W words (the words a field of count_ shapes uses), W known to the compiler
    // so that a field of one word costs what it did before rows had two; the width is chosen once a
    // call, outside every loop. Row i again: the shapes after it that it meets.
    template <uint32_t W>
    void Row(Shapes shapes, uint32_t i);
    // Row i again where the columns are kept: each bit that flips flips in its column too.
    template <uint32_t W>
    void Reset(Shapes shapes, uint32_t i);
    template <uint32_t W>
    void Update(Shapes shapes, std::span<const uint32_t> groups, std::span<const uint32_t> changed);
    template <uint32_t W>
    void Emit(std::span<const uint8_t> off, std::vector<uint64_t>& pairs) const;
    template <uint32_t W>
    void Fill(Shapes shapes, std::span<const uint32_t> groups, std::span<const uint8_t> off, std::vector<uint64_t>& pairs);
    template <uint32_t W>
    void Step(Shapes shapes, std::span<const uint32_t> groups, std::span<const uint8_t> off,
              std::span<const uint32_t> changed, std::vector<uint64_t>& pairs);
    // Writes shape i's bounds and group (0 for none) into the runs below.
    void Load(Shapes shapes, std::span<const uint32_t> groups, uint32_t i);
    // The shapes j of [from, to), within the word of 64 from `base`, that shape i meets (bounds
    // that overlap or touch, and not of one non-zero group), as bits j - base: four at a time from
    // the runs below, which hold each shape as it was last given.
    uint64_t Meets(uint32_t i, uint32_t base, uint32_t from, uint32_t to) const;
    // Row i's words from rows_[i * W]: a field of one word keeps its rows in one dense run.
    uint64_t rows_[kMaxShapes * kWords] = {};
    // The same bits by column: cols_[j * W] onwards, the shapes before j that meet it (row i has
    // bit j exactly when column j has bit i), so that a shape that changed finds at once the rows
    // whose bit for it flips.
    uint64_t cols_[kMaxShapes * kWords] = {};
    // Each shape's bounds and group, a run each, as the tests read them.
    alignas(16) float minX_[kMaxShapes] = {};
    alignas(16) float maxX_[kMaxShapes] = {};
    alignas(16) float minZ_[kMaxShapes] = {};
    alignas(16) float maxZ_[kMaxShapes] = {};
    alignas(16) float yMin_[kMaxShapes] = {};
    alignas(16) float yMax_[kMaxShapes] = {};
    alignas(16) uint32_t group_[kMaxShapes] = {};
    uint64_t behind_[kWords] = {};  // the shapes changed at skipped calls, a bit each
    size_t count_ = 0;
    bool wide_ = false;  // two words a row: more than 64 shapes
    bool filled_ = false;
};

// Filling the grid costs more than testing every pair until there are some fifty shapes of the
// grid's cell size (bench/PhysicsBench.cpp), and a step that pairs again only the few shapes that
// moved costs the rows of bits less than the grid's kept pairs for as many shapes as a row holds:
// a battle field of forty to sixty colliders, two or three moving at a step, pairs in two thirds of
// the grid's time, one of 100 to 120 in some four fifths (BM_BroadPhaseBattleField_SideBySide). The
// rows pay for each shape that changed (a test against every other), the grid's kept pairs for the
// shapes changed since its last full pass and for the pairs it keeps: on a field of two words, the
// steps of a sparse field where many changed, the same ones again and again (a stage's movers),
// take the grid, and a field beyond a row always. Each keeps what it found at the last call it
// answered and is told, when it answers again, of every shape that changed at the calls the other
// answered.
class AdaptiveBroadPhase final : public BroadPhase {
public:
    static constexpr size_t kGridFrom = KeptPairs::kMaxShapes;
    static_assert(kGridFrom <= KeptPairs::kMaxShapes);
    // Whether a call of `count` shapes (beyond kGridBeyond, below kGridFrom) of which `changed`
    // changed would go to the grid, `recent` shapes having changed at the last kRun to twice kRun
    // calls and the last call having found `pairs` pairs; it goes once that has held for kRun calls
    // in a row. A field of one word costs the rows too little for the grid ever to pay.
    static constexpr size_t kGridBeyond = 64;
    static constexpr uint32_t kRun = 16;
    static bool GridTakes(size_t count, size_t changed, size_t recent, size_t pairs);
    AdaptiveBroadPhase() { gridChanged_.reserve(KeptPairs::kMaxShapes); }
    using BroadPhase::FindPairs;
    void FindPairs(std::span<const PhysicsGeometry::Prism> shapes, std::span<const uint32_t> groups,
                   std::span<const uint8_t> off, std::vector<uint64_t>& pairs) override;
    void FindPairsChanged(std::span<const PhysicsGeometry::Prism> shapes, std::span<const uint32_t> groups,
                          std::span<const uint8_t> off, std::span<const uint32_t> changed,
                          std::vector<uint64_t>& pairs) override;
    bool ChangedInOrder() const override { return true; }
    // Whether the grid answered the last call.
    bool gridAnswered() const { return gridAnswered_; }

private:
    KeptPairs all_;
    GridBroadPhase grid_;
    // Whether the grid keeps the pairs of a call of a field of this size, and the shapes changed
    // since that call (a bit each), for when it answers again.
    bool gridKeeps_ = false;
    uint64_t gridBehind_[KeptPairs::kWords] = {};
    std::vector<uint32_t> gridChanged_;
    // The shapes changed at the calls of this run and of the run before (a bit each), the calls of
    // this run so far, and the pairs the last call found.
    uint64_t recent_[2][KeptPairs::kWords] = {};
    uint32_t calls_ = 0;
    uint32_t streak_ = 0;  // the calls in a row the rule has held for
    size_t lastPairs_ = 0;
    bool gridAnswered_ = false;
};

std::unique_ptr<BroadPhase> MakeBroadPhase(BroadPhaseKind kind);

inline uint64_t PackPair(uint32_t i, uint32_t j) { return (static_cast<uint64_t>(i) << 32) | j; }

}  // namespace Engine
