#include "engine/physics/BroadPhase.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Engine {

using PhysicsGeometry::BoundsOverlap;
using PhysicsGeometry::Prism;

void BruteForceBroadPhase::FindPairs(std::span<const Prism> shapes, std::span<const uint32_t> groups,
                                     std::span<const uint8_t> off, std::vector<uint64_t>& pairs) {
    const auto n = static_cast<uint32_t>(shapes.size());
    for (uint32_t i = 0; i < n; ++i) {
        if (IsOff(off, i)) continue;
        const Prism& a = shapes[i];
        for (uint32_t j = i + 1; j < n; ++j) {
            if (BoundsOverlap(a, shapes[j]) && !OneGroup(groups, i, j) && !IsOff(off, j)) pairs.push_back(PackPair(i, j));
        }
    }
}

namespace {

// Shape i's word in a row of W words, and its bit in that word: with one word, the compiler need
// not look (a shift of a 64-bit word takes its count modulo 64 anyway).
template <uint32_t W>
uint32_t WordOf(uint32_t i) {
    return W == 1 ? 0 : i >> 6;
}
inline uint64_t BitOf(uint32_t i) { return uint64_t{1} << (i & 63); }

}  // namespace

void KeptPairs::Load(Shapes shapes, std::span<const uint32_t> groups, uint32_t i) {
    const Prism& p = shapes[i];
    minX_[i] = p.minX;
    maxX_[i] = p.maxX;
    minZ_[i] = p.minZ;
    maxZ_[i] = p.maxZ;
    yMin_[i] = p.yMin;
    yMax_[i] = p.yMax;
    group_[i] = groups.empty() ? 0u : groups[i];
}

uint64_t KeptPairs::Meets(uint32_t i, uint32_t base, uint32_t from, uint32_t to) const {
    // BoundsOverlap and OneGroup, term for term: the same comparisons (false for a NaN), and the
    // pair of one group is the pair whose groups are equal to a non-zero one.
    uint64_t bits = 0;
    const uint32_t first = from & ~3u;
#if defined(__SSE2__)
    const __m128 aMinX = _mm_set1_ps(minX_[i]), aMaxX = _mm_set1_ps(maxX_[i]);
    const __m128 aMinZ = _mm_set1_ps(minZ_[i]), aMaxZ = _mm_set1_ps(maxZ_[i]);
    const __m128 aYMin = _mm_set1_ps(yMin_[i]), aYMax = _mm_set1_ps(yMax_[i]);
    const uint32_t g = group_[i];
    const __m128i aGroup = _mm_set1_epi32(static_cast<int>(g));
    for (uint32_t j = first; j < to; j += 4) {
        __m128 m = _mm_and_ps(_mm_cmple_ps(aMinX, _mm_load_ps(maxX_ + j)), _mm_cmple_ps(_mm_load_ps(minX_ + j), aMaxX));
        m = _mm_and_ps(m, _mm_and_ps(_mm_cmple_ps(aMinZ, _mm_load_ps(maxZ_ + j)), _mm_cmple_ps(_mm_load_ps(minZ_ + j), aMaxZ)));
        m = _mm_and_ps(m, _mm_and_ps(_mm_cmple_ps(aYMin, _mm_load_ps(yMax_ + j)), _mm_cmple_ps(_mm_load_ps(yMin_ + j), aYMax)));
        auto lanes = static_cast<uint32_t>(_mm_movemask_ps(m));
        if (g != 0) {
            const __m128i same = _mm_cmpeq_epi32(aGroup, _mm_load_si128(reinterpret_cast<const __m128i*>(group_ + j)));
            lanes &= ~static_cast<uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(same)));
        }
        bits |= static_cast<uint64_t>(lanes) << (j - base);
    }
#else
    const uint32_t g = group_[i];
    for (uint32_t j = first; j < to; ++j) {
        const bool meets = minX_[i] <= maxX_[j] && minX_[j] <= maxX_[i] && minZ_[i] <= maxZ_[j] && minZ_[j] <= maxZ_[i] &&
                           yMin_[i] <= yMax_[j] && yMin_[j] <= yMax_[i] && !(g != 0 && group_[j] == g);
        bits |= static_cast<uint64_t>(meets) << (j - base);
    }
#endif
    // Only [from, to): the blocks of four start before `from` and may run past `to`.
    const uint32_t lo = from - base, hi = to - base;
    const uint64_t below = lo >= 64 ? ~uint64_t{0} : (uint64_t{1} << lo) - 1;
    const uint64_t upTo = hi >= 64 ? ~uint64_t{0} : (uint64_t{1} << hi) - 1;
    return bits & upTo & ~below;
}

template <uint32_t W>
void KeptPairs::Row(Shapes shapes, uint32_t i) {
    const auto n = static_cast<uint32_t>(shapes.size());
    uint64_t* row = rows_ + size_t{i} * W;
    for (uint32_t w = 0; w < W; ++w) {
        const uint32_t base = w * 64;
        // With one word the field fits it: no bounds to clamp to.
        const uint32_t end = W == 1 ? n : std::min(n, base + 64);
        const uint32_t from = W == 1 ? i + 1 : std::max(base, i + 1);
        row[w] = from < end ? Meets(i, base, from, end) : 0;
    }
}

template <uint32_t W>
void KeptPairs::Reset(Shapes shapes, uint32_t i) {
    uint64_t before[W];
    uint64_t* row = rows_ + size_t{i} * W;
    for (uint32_t w = 0; w < W; ++w) before[w] = row[w];
    Row<W>(shapes, i);
    const uint32_t word = WordOf<W>(i);
    const uint64_t bit = BitOf(i);
    for (uint32_t w = 0; w < W; ++w) {
        for (uint64_t flips = before[w] ^ row[w]; flips != 0; flips &= flips - 1)
            cols_[size_t{w * 64 + static_cast<uint32_t>(std::countr_zero(flips))} * W + word] ^= bit;
    }
}

template <uint32_t W>
inline void KeptPairs::Update(Shapes shapes, std::span<const uint32_t> groups, std::span<const uint32_t> changed) {
    uint64_t moved[W];
    for (uint32_t w = 0; w < W; ++w) {
        moved[w] = behind_[w];
        behind_[w] = 0;
    }
    for (const uint32_t c : changed) moved[WordOf<W>(c)] |= BitOf(c);
    // The changed shapes as they are now, before any is tested against another.
    for (uint32_t w = 0; w < W; ++w) {
        for (uint64_t rest = moved[w]; rest != 0; rest &= rest - 1)
            Load(shapes, groups, w * 64 + static_cast<uint32_t>(std::countr_zero(rest)));
    }
    // Each changed shape's row again (the shapes after it), and its column among the unchanged
    // shapes before it (a changed one's row, built before, has its bit): every pair of a changed
    // shape is tested once, by a test that gives the same answer whichever comes first. Only the
    // rows whose bit flips are written.
    for (uint32_t wj = 0; wj < W; ++wj) {
        for (uint64_t rest = moved[wj]; rest != 0; rest &= rest - 1) {
            const uint32_t j = wj * 64 + static_cast<uint32_t>(std::countr_zero(rest));
            Reset<W>(shapes, j);
            const uint64_t bit = BitOf(j);
            for (uint32_t wi = 0; wi <= wj; ++wi) {
                const uint64_t unchanged = ~moved[wi] & (wi == wj ? bit - 1 : ~uint64_t{0});
                if (unchanged == 0) continue;
                const uint32_t base = wi * 64;
                const uint64_t meets = Meets(j, base, base, wi == wj ? j : base + 64) & unchanged;
                uint64_t& column = cols_[size_t{j} * W + wi];
                for (uint64_t flips = (column & unchanged) ^ meets; flips != 0; flips &= flips - 1)
                    rows_[size_t{base + static_cast<uint32_t>(std::countr_zero(flips))} * W + wj] ^= bit;
                column = (column & ~unchanged) | meets;
            }
        }
    }
}

template <uint32_t W>
inline void KeptPairs::Emit(std::span<const uint8_t> off, std::vector<uint64_t>& pairs) const {
    uint64_t on[W];
    for (uint32_t w = 0; w < W; ++w) {
        const size_t inWord = count_ - w * 64;
        on[w] = inWord >= 64 ? ~uint64_t{0} : (uint64_t{1} << inWord) - 1;
    }
    if (!off.empty()) {
        // Eight flags at a time: each byte's bits folded into its low bit, the eight low bits
        // gathered into the top byte by a multiplication (no two partial products meet there).
        // Eight flags never straddle two words.
        uint64_t offBits[W] = {};
        uint32_t i = 0;
        for (; i + 8 <= count_; i += 8) {
            uint64_t w;
            std::memcpy(&w, off.data() + i, sizeof w);
            w |= w >> 4;
            w |= w >> 2;
            w |= w >> 1;
            w &= 0x0101010101010101ull;
            offBits[WordOf<W>(i)] |= ((w * 0x0102040810204080ull) >> 56) << (i & 63);
        }
        for (; i < count_; ++i) offBits[WordOf<W>(i)] |= uint64_t{off[i] != 0} << (i & 63);
        for (uint32_t w = 0; w < W; ++w) on[w] &= ~offBits[w];
    }
    // Written here first, then appended a batch at a time: a pair costs its bit and a store. With
    // one word a batch holds every pair; with two, a row gives fewer pairs than there are shapes,
    // so a batch is flushed while a row may not fit.
    constexpr size_t kBatch = W == 1 ? 64 * 63 / 2 : 2048;
    static_assert(W == 1 || kBatch >= 2 * kMaxShapes);
    uint64_t found[kBatch];
    uint64_t* out = found;
    for (uint32_t wi = 0; wi < W; ++wi) {
        for (uint64_t rest = on[wi]; rest != 0; rest &= rest - 1) {
            const uint32_t i = wi * 64 + static_cast<uint32_t>(std::countr_zero(rest));
            if constexpr (W > 1) {
                if (static_cast<size_t>(found + kBatch - out) < count_) {
                    pairs.insert(pairs.end(), found, out);
                    out = found;
                }
            }
            const uint64_t* row = rows_ + size_t{i} * W;
            const uint64_t high = PackPair(i, 0);
            // A row holds no shape before its own, so none in the words before its own.
            for (uint32_t w = wi; w < W; ++w) {
                const uint64_t base = high | (w * 64);
                for (uint64_t bits = row[w] & on[w]; bits != 0; bits &= bits - 1)
                    *out++ = base | static_cast<uint32_t>(std::countr_zero(bits));
            }
        }
    }
    pairs.insert(pairs.end(), found, out);
}

template <uint32_t W>
void KeptPairs::Fill(Shapes shapes, std::span<const uint32_t> groups, std::span<const uint8_t> off,
                     std::vector<uint64_t>& pairs) {
    for (uint32_t i = 0; i < count_; ++i) Load(shapes, groups, i);
    for (uint32_t i = 0; i < count_; ++i) Row<W>(shapes, i);
    std::fill(cols_, cols_ + size_t{count_} * W, uint64_t{0});
    for (uint32_t i = 0; i < count_; ++i) {
        const uint64_t* row = rows_ + size_t{i} * W;
        for (uint32_t w = 0; w < W; ++w) {
            for (uint64_t bits = row[w]; bits != 0; bits &= bits - 1)
                cols_[size_t{w * 64 + static_cast<uint32_t>(std::countr_zero(bits))} * W + WordOf<W>(i)] |= BitOf(i);
        }
    }
    Emit<W>(off, pairs);
}

template <uint32_t W>
void KeptPairs::Step(Shapes shapes, std::span<const uint32_t> groups, std::span<const uint8_t> off,
                     std::span<const uint32_t> changed, std::vector<uint64_t>& pairs) {
    Update<W>(shapes, groups, changed);
    Emit<W>(off, pairs);
}

void KeptPairs::All(Shapes shapes, std::span<const uint32_t> groups, std::span<const uint8_t> off,
                    std::vector<uint64_t>& pairs) {
    if (shapes.size() > kMaxShapes) {
        // Beyond a row of bits: every pair, kept nowhere.
        filled_ = false;
        BruteForceBroadPhase().FindPairs(shapes, groups, off, pairs);
        return;
    }
    count_ = shapes.size();
    wide_ = count_ > 64;
    for (uint64_t& w : behind_) w = 0;
    filled_ = true;
    static_assert(kWords == 2);
    if (wide_) Fill<2>(shapes, groups, off, pairs);
    else Fill<1>(shapes, groups, off, pairs);
}

void KeptPairs::Changed(Shapes shapes, std::span<const uint32_t> groups, std::span<const uint8_t> off,
                        std::span<const uint32_t> changed, std::vector<uint64_t>& pairs) {
    if (!filled_ || shapes.size() != count_) {
        All(shapes, groups, off, pairs);
        return;
    }
    if (wide_) Step<2>(shapes, groups, off, changed, pairs);
    else Step<1>(shapes, groups, off, changed, pairs);
}

void KeptPairs::Skip(std::span<const uint32_t> changed) {
    if (!filled_) return;  // the next call starts over anyway
    for (const uint32_t c : changed) {
        if (c < count_) behind_[c >> 6] |= BitOf(c);
    }
}

bool AdaptiveBroadPhase::GridTakes(size_t count, size_t changed, size_t recent, size_t pairs) {
    // The rows test each changed shape against every other; the grid against those in its cells,
    // the large ones and those changed since its last full pass (about those changed lately), and
    // it passes over every pair it keeps, where the rows give theirs from bits.
    return 2 * recent < count && changed * (count - 2 * recent) > 2 * (pairs + count);
}

void AdaptiveBroadPhase::FindPairs(std::span<const Prism> shapes, std::span<const uint32_t> groups,
                                   std::span<const uint8_t> off, std::vector<uint64_t>& pairs) {
    const size_t first = pairs.size();
    // A full pass finds the pairs afresh whichever answers: the other one starts over next time.
    if (shapes.size() < kGridFrom) {
        all_.All(shapes, groups, off, pairs);
        grid_.Forget();
        gridKeeps_ = false;
        gridAnswered_ = false;
    } else {
        grid_.FindPairs(shapes, groups, off, pairs);
        all_.Forget();
        gridKeeps_ = true;
        gridAnswered_ = true;
    }
    for (uint64_t& w : gridBehind_) w = 0;
    for (auto& run : recent_)
        for (uint64_t& w : run) w = 0;
    calls_ = 0;
    streak_ = 0;
    lastPairs_ = pairs.size() - first;
}

void AdaptiveBroadPhase::FindPairsChanged(std::span<const Prism> shapes, std::span<const uint32_t> groups,
                                          std::span<const uint8_t> off, std::span<const uint32_t> changed,
                                          std::vector<uint64_t>& pairs) {
    const size_t n = shapes.size();
    if (n >= kGridFrom) {
        grid_.FindPairsChanged(shapes, groups, off, changed, pairs);
        all_.Forget();
        gridKeeps_ = true;
        gridAnswered_ = true;
        return;
    }
    if (n <= kGridBeyond) {
        // A field of one word: the rows, and the grid forgets what it kept of a larger one.
        if (gridKeeps_) {
            grid_.Forget();
            gridKeeps_ = false;
            gridBehind_[0] = gridBehind_[1] = 0;
        }
        gridAnswered_ = false;
        all_.Changed(shapes, groups, off, changed, pairs);
        return;
    }
    static_assert(KeptPairs::kWords == 2);
    uint64_t now[KeptPairs::kWords] = {};
    for (const uint32_t c : changed) {
        if (c < n) now[c >> 6] |= BitOf(c);
    }
    // The shapes changed at this run of calls and at the run before.
    if (++calls_ == kRun) {
        calls_ = 0;
        for (uint32_t w = 0; w < KeptPairs::kWords; ++w) {
            recent_[1][w] = recent_[0][w];
            recent_[0][w] = 0;
        }
    }
    size_t recent = 0;
    for (uint32_t w = 0; w < KeptPairs::kWords; ++w) {
        recent_[0][w] |= now[w];
        recent += static_cast<size_t>(std::popcount(recent_[0][w] | recent_[1][w]));
    }
    const size_t first = pairs.size();
    // The grid once the rule has held for a run of calls: a burst of changes the rows take, the
    // grid's full pass and the rows' catching up after it would cost more than it saves.
    streak_ = GridTakes(n, changed.size(), recent, lastPairs_) ? streak_ + 1 : 0;
    gridAnswered_ = streak_ >= kRun;
    if (!gridAnswered_) {
        // What the grid will have to look at again, if it answers a later call.
        if (gridKeeps_) {
            for (uint32_t w = 0; w < KeptPairs::kWords; ++w) gridBehind_[w] |= now[w];
        }
        all_.Changed(shapes, groups, off, changed, pairs);
    } else {
        std::span<const uint32_t> told = changed;
        if ((gridBehind_[0] | gridBehind_[1]) != 0) {
            // The shapes changed at the calls the rows answered, with those changed now, each once.
            gridChanged_.clear();
            for (uint32_t w = 0; w < KeptPairs::kWords; ++w) {
                for (uint64_t rest = gridBehind_[w] | now[w]; rest != 0; rest &= rest - 1)
                    gridChanged_.push_back(w * 64 + static_cast<uint32_t>(std::countr_zero(rest)));
                gridBehind_[w] = 0;
            }
            told = gridChanged_;
        }
        grid_.FindPairsChanged(shapes, groups, off, told, pairs);
        gridKeeps_ = true;
        all_.Skip(changed);
    }
    lastPairs_ = pairs.size() - first;
}

namespace {

// A cell coordinate: floor(v / cell size), by a multiplication; coordinates far outside any
// stage are clamped, which only makes cells there larger. Monotone in v, which is all the
// pairing below relies on.
int32_t CellOf(float v, float inverseCell) {
    const float c = std::clamp(v * inverseCell, -1.0e9f, 1.0e9f);
    const auto i = static_cast<int32_t>(c);
    return static_cast<float>(i) > c ? i - 1 : i;
}

uint64_t CellKey(int32_t x, int32_t z) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
}

constexpr int64_t kMaxCellsPerShape = 64;

}  // namespace

GridBroadPhase::GridBroadPhase(float cellSize) : cellSize_(cellSize > 0.0f ? cellSize : 2.0f) {
    constexpr size_t kShapes = 256, kEntries = 4 * kShapes, kPairs = 2 * kShapes;
    entries_.reserve(kEntries);
    byBucket_.reserve(kEntries);
    starts_.reserve(kEntries + 1);
    large_.reserve(kShapes);
    isLarge_.reserve(kShapes);
    absent_.reserve(kShapes);
    absentList_.reserve(kShapes);
    stale_.reserve(kShapes);
    staleList_.reserve(kShapes);
    kept_.reserve(kPairs);
    now_.reserve(kShapes);
    nowList_.reserve(kShapes);
    fresh_.reserve(kPairs);
    merged_.reserve(kPairs);
    restStale_.reserve(kShapes);
}

void GridBroadPhase::FindPairs(std::span<const Prism> shapes, std::span<const uint32_t> groups,
                               std::span<const uint8_t> off, std::vector<uint64_t>& pairs) {
    const size_t first = pairs.size();
    entries_.clear();
    large_.clear();
    const auto n = static_cast<uint32_t>(shapes.size());
    isLarge_.assign(n, 0);
    if (off.empty()) absent_.assign(n, 0);
    else absent_.assign(off.begin(), off.end());
    absentList_.clear();
    const float inverse = 1.0f / cellSize_;
    for (uint32_t i = 0; i < n; ++i) {
        if (absent_[i]) {
            absentList_.push_back(i);
            continue;
        }
        const Prism& s = shapes[i];
        const int32_t x0 = CellOf(s.minX, inverse), x1 = CellOf(s.maxX, inverse);
        const int32_t z0 = CellOf(s.minZ, inverse), z1 = CellOf(s.maxZ, inverse);
        const int64_t cells = (int64_t{x1} - x0 + 1) * (int64_t{z1} - z0 + 1);
        if (cells > kMaxCellsPerShape) {
            large_.push_back(i);
            isLarge_[i] = 1;
            continue;
        }
        for (int32_t x = x0; x <= x1; ++x)
            for (int32_t z = z0; z <= z1; ++z) entries_.push_back({CellKey(x, z), i, 0});
    }
    // Entries grouped by a hash of their cell (counting sort: index order kept within a group).
    const size_t count = entries_.size();
    uint32_t bits = 4;
    while ((size_t{1} << bits) < count) ++bits;
    bits_ = bits;
    const size_t buckets = size_t{1} << bits;
    starts_.assign(buckets + 1, 0);
    for (Entry& e : entries_) {
        e.bucket = static_cast<uint32_t>((e.cell * 0x9E3779B97F4A7C15ull) >> (64 - bits));
        ++starts_[e.bucket + 1];
    }
    for (size_t b = 0; b < buckets; ++b) starts_[b + 1] += starts_[b];
    byBucket_.resize(count);
    for (const Entry& e : entries_) byBucket_[starts_[e.bucket]++] = e;  // starts_[b] now ends group b
    // Within each cell, every pair; a pair sharing several cells is taken only in the cell that
    // holds the low corner of the two bounds' overlap.
    size_t begin = 0;
    for (size_t b = 0; b < buckets; ++b) {
        const size_t end = starts_[b];
        for (size_t p = begin; p < end; ++p) {
            const Entry& ep = byBucket_[p];
            const Prism& a = shapes[ep.index];
            for (size_t q = p + 1; q < end; ++q) {
                const Entry& eq = byBucket_[q];
                if (eq.cell != ep.cell) continue;  // another cell of the same hash
                const Prism& c = shapes[eq.index];
                if (!BoundsOverlap(a, c) || OneGroup(groups, ep.index, eq.index)) continue;
                const uint64_t corner =
                    CellKey(CellOf(std::max(a.minX, c.minX), inverse), CellOf(std::max(a.minZ, c.minZ), inverse));
                if (corner == ep.cell) pairs.push_back(PackPair(ep.index, eq.index));
            }
        }
        begin = end;
    }
    // Large shapes against everything; a pair of two large ones once.
    for (size_t k = 0; k < large_.size(); ++k) {
        const uint32_t big = large_[k];
        for (uint32_t other = 0; other < n; ++other) {
            if (other == big || absent_[other]) continue;
            if (isLarge_[other] && other < big) continue;
            if (!BoundsOverlap(shapes[big], shapes[other]) || OneGroup(groups, big, other)) continue;
            pairs.push_back(big < other ? PackPair(big, other) : PackPair(other, big));
        }
    }
    haveBase_ = true;
    baseCount_ = n;
    kept_.assign(pairs.begin() + static_cast<std::ptrdiff_t>(first), pairs.end());
    std::sort(kept_.begin(), kept_.end());
    stale_.assign(n, 0);
    staleList_.clear();
    now_.assign(n, 0);
}

void GridBroadPhase::PairsOfChanged(std::span<const Prism> shapes, std::span<const uint32_t> groups, uint32_t s,
                                    std::vector<uint64_t>& pairs) const {
    const auto n = static_cast<uint32_t>(shapes.size());
    const Prism& a = shapes[s];
    const auto take = [&](uint32_t other) {
        if (!BoundsOverlap(a, shapes[other]) || OneGroup(groups, s, other)) return;
        pairs.push_back(s < other ? PackPair(s, other) : PackPair(other, s));
    };
    const float inverse = 1.0f / cellSize_;
    const int32_t x0 = CellOf(a.minX, inverse), x1 = CellOf(a.maxX, inverse);
    const int32_t z0 = CellOf(a.minZ, inverse), z1 = CellOf(a.maxZ, inverse);
    if ((int64_t{x1} - x0 + 1) * (int64_t{z1} - z0 + 1) > kMaxCellsPerShape) {
        for (uint32_t other = 0; other < n; ++other) {
            if (!stale_[other] && !absent_[other]) take(other);
        }
        return;
    }
    // The unchanged shapes in the cells this one covers now; a pair sharing several cells is
    // taken in the cell of the low corner of the two bounds' overlap, as in the full pass.
    for (int32_t x = x0; x <= x1; ++x) {
        for (int32_t z = z0; z <= z1; ++z) {
            const uint64_t cell = CellKey(x, z);
            const auto bucket = static_cast<uint32_t>((cell * 0x9E3779B97F4A7C15ull) >> (64 - bits_));
            const size_t end = starts_[bucket];
            for (size_t q = bucket ? starts_[bucket - 1] : 0; q < end; ++q) {
                const Entry& e = byBucket_[q];
                if (e.cell != cell || stale_[e.index]) continue;
                const Prism& c = shapes[e.index];
                if (!BoundsOverlap(a, c) || OneGroup(groups, s, e.index)) continue;
                const uint64_t corner =
                    CellKey(CellOf(std::max(a.minX, c.minX), inverse), CellOf(std::max(a.minZ, c.minZ), inverse));
                if (corner == cell) pairs.push_back(s < e.index ? PackPair(s, e.index) : PackPair(e.index, s));
            }
        }
    }
    for (const uint32_t big : large_) {
        if (!stale_[big]) take(big);
    }
}

void GridBroadPhase::FullPassInOrder(std::span<const Prism> shapes, std::span<const uint32_t> groups,
                                     std::span<const uint8_t> off, std::vector<uint64_t>& pairs) {
    const auto first = static_cast<std::ptrdiff_t>(pairs.size());
    FindPairs(shapes, groups, off, pairs);
    std::sort(pairs.begin() + first, pairs.end());
}

void GridBroadPhase::FindPairsChanged(std::span<const Prism> shapes, std::span<const uint32_t> groups,
                                      std::span<const uint8_t> off, std::span<const uint32_t> changed,
                                      std::vector<uint64_t>& pairs) {
    const size_t n = shapes.size();
    if (!haveBase_ || n != baseCount_ || (!off.empty() && off.size() != n))
        return FullPassInOrder(shapes, groups, off, pairs);
    // What changed at this call: the shapes listed, and those in no cell that are on now for the
    // first time since the full pass.
    nowList_.clear();
    const auto mark = [&](uint32_t c) {
        if (!now_[c]) {
            now_[c] = 1;
            nowList_.push_back(c);
        }
    };
    for (const uint32_t c : changed) {
        if (c < n) mark(c);
    }
    for (const uint32_t i : absentList_) {
        if (!IsOff(off, i)) mark(i);
    }
    // Looking again costs about a bounds test per shape that changed now and per other shape
    // changed since the full pass, per large shape and per few shapes of its cells; a full pass
    // some dozens per shape.
    const size_t d = nowList_.size();
    size_t k = staleList_.size();
    for (const uint32_t c : nowList_) k += stale_[c] ? 0 : 1;
    if (d * (k + large_.size() + 16) > 32 * n) {
        for (const uint32_t c : nowList_) now_[c] = 0;
        return FullPassInOrder(shapes, groups, off, pairs);
    }
    if (d != 0) {
        // The kept pairs of the shapes that changed now go; theirs are found again, against the
        // unchanged shapes in their cells and against every other shape changed since the pass.
        std::erase_if(kept_, [&](uint64_t p) { return now_[p >> 32] || now_[p & 0xFFFFFFFFu]; });
        restStale_.clear();
        for (const uint32_t t : staleList_) {
            if (!now_[t]) restStale_.push_back(t);
        }
        bool absentNow = false;  // a shape in no cell is looked at from now on as a changed one
        for (const uint32_t c : nowList_) {
            if (!stale_[c]) {
                stale_[c] = 1;
                staleList_.push_back(c);
                absentNow |= absent_[c] != 0;
            }
        }
        if (absentNow) std::erase_if(absentList_, [&](uint32_t i) { return stale_[i] != 0; });
        fresh_.clear();
        for (size_t i = 0; i < d; ++i) {
            const uint32_t s = nowList_[i];
            PairsOfChanged(shapes, groups, s, fresh_);
            const Prism& a = shapes[s];
            const auto take = [&](uint32_t t) {
                if (!BoundsOverlap(a, shapes[t]) || OneGroup(groups, s, t)) return;
                fresh_.push_back(s < t ? PackPair(s, t) : PackPair(t, s));
            };
            for (const uint32_t t : restStale_) take(t);
            for (size_t j = i + 1; j < d; ++j) take(nowList_[j]);
        }
        std::sort(fresh_.begin(), fresh_.end());
        merged_.resize(kept_.size() + fresh_.size());
        std::merge(kept_.begin(), kept_.end(), fresh_.begin(), fresh_.end(), merged_.begin());
        kept_.swap(merged_);
        for (const uint32_t c : nowList_) now_[c] = 0;
    }
    // Most steps of most fields have no shape off: the kept pairs are what is found.
    if (!off.empty() && std::memchr(off.data(), 1, n) == nullptr) off = {};
    const size_t first = pairs.size();
    pairs.resize(first + kept_.size());
    if (off.empty()) {
        std::copy(kept_.begin(), kept_.end(), pairs.begin() + static_cast<std::ptrdiff_t>(first));
        return;
    }
    uint64_t* out = pairs.data() + first;
    for (const uint64_t p : kept_) {
        *out = p;
        out += (off[p >> 32] | off[p & 0xFFFFFFFFu]) == 0;
    }
    pairs.resize(static_cast<size_t>(out - pairs.data()));
}

std::unique_ptr<BroadPhase> MakeBroadPhase(BroadPhaseKind kind) {
    if (kind == BroadPhaseKind::BruteForce) return std::make_unique<BruteForceBroadPhase>();
    if (kind == BroadPhaseKind::Adaptive) return std::make_unique<AdaptiveBroadPhase>();
    return std::make_unique<GridBroadPhase>();
}

}  // namespace Engine
