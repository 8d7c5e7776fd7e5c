// The grid that keeps its pairs from call to call finds, at every call, what testing every pair
// finds: over many seeded random fields, some shapes moved, regrouped, switched off and on, now a
// few and now most of them, a floor larger than the grid takes in cells among them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/math/Random.h"
#include "engine/physics/BroadPhase.h"
#include "engine/physics/Geometry.h"

namespace {

using Engine::PhysicsGeometry::Flat;
using Engine::PhysicsGeometry::Prism;

Prism RandomFieldShape(Engine::Random& rng, float spread) {
    const float x = rng.Range(-spread, spread);
    const float z = rng.Range(-spread, spread);
    const float y = rng.Range(-1.0f, 1.0f);
    const float height = rng.Range(0.1f, 2.0f);
    const int kind = rng.Range(0, 20);
    if (kind == 0) {  // a floor or a long wall, over more cells than the grid keeps a shape in
        const float wide = rng.Range(20.0f, 60.0f);
        return Prism::Rect({x, z}, {wide, rng.Range(0.5f, wide)}, {rng.Range(-1.0f, 1.0f), 1.0f}, y, y + height);
    }
    if (kind < 10) return Prism::Circle({x, z}, rng.Range(0.2f, 3.0f), y, y + height);
    const float yaw = rng.Range(-1.0f, 1.0f);
    return Prism::Rect({x, z}, {rng.Range(0.2f, 4.0f), rng.Range(0.2f, 4.0f)}, {yaw, 1.0f}, y, y + height);
}

// A field shape, its group (none in most) and whether it is off, appended.
void AddFieldShape(Engine::Random& rng, float spread, std::vector<Prism>& shapes, std::vector<uint32_t>& groups,
                   std::vector<uint8_t>& off) {
    shapes.push_back(RandomFieldShape(rng, spread));
    groups.push_back(rng.Range(0, 4) == 0 ? static_cast<uint32_t>(rng.Range(1, 3)) : 0u);
    off.push_back(rng.Range(0, 5) == 0 ? 1 : 0);
}

// A shape moved by up to 1.5 each way on the ground plane.
void Nudge(Engine::Random& rng, Prism& p) {
    const Flat by{rng.Range(-1.5f, 1.5f), rng.Range(-1.5f, 1.5f)};
    p.centre = p.centre + by;
    p.minX += by.x;
    p.maxX += by.x;
    p.minZ += by.z;
    p.maxZ += by.z;
}

std::vector<uint64_t> Sorted(std::vector<uint64_t> pairs) {
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

TEST(BroadPhase, AGridThatKeepsItsPairsFindsWhatEveryPairFindsAtEveryCall) {
    size_t calls = 0, found = 0, withChanges = 0;
    for (int seed = 1; seed <= 400 && !HasFailure(); ++seed) {
        Engine::Random rng(seed);
        const int count = seed % 5 == 0 ? rng.Range(150, 400) : rng.Range(1, 140);
        const float spread = rng.Range(4.0f, 40.0f);
        std::vector<Prism> shapes;
        std::vector<uint32_t> groups;
        std::vector<uint8_t> off;
        for (int i = 0; i < count; ++i) AddFieldShape(rng, spread, shapes, groups, off);
        Engine::GridBroadPhase grid(rng.Range(1.0f, 6.0f));
        Engine::AdaptiveBroadPhase adaptive;
        Engine::KeptPairs kept;
        Engine::BruteForceBroadPhase brute;
        std::vector<uint64_t> pairs, expected;
        grid.FindPairs(shapes, groups, off, pairs);
        adaptive.FindPairs(shapes, groups, off, pairs);
        kept.All(shapes, groups, off, pairs);
        std::vector<uint32_t> changed;
        for (int step = 0; step < 40 && !HasFailure(); ++step) {
            // Most calls change a few shapes, some none, some most of them.
            const int mood = rng.Range(0, 10);
            const int moveOne = mood == 0 ? 0 : mood == 1 ? 2 : 12;
            changed.clear();
            for (uint32_t i = 0; i < shapes.size(); ++i) {
                if (moveOne != 0 && rng.Range(0, moveOne) == 0) {
                    if (rng.Range(0, 3) == 0) shapes[i] = RandomFieldShape(rng, spread);
                    else Nudge(rng, shapes[i]);
                    if (rng.Range(0, 6) == 0) groups[i] = static_cast<uint32_t>(rng.Range(0, 3));
                    changed.push_back(i);
                }
                if (rng.Range(0, 8) == 0) off[i] = off[i] ? 0 : 1;
            }
            // Now and then the world says no shape is off by giving no flags at all.
            const bool noneOff = std::none_of(off.begin(), off.end(), [](uint8_t o) { return o != 0; });
            const std::span<const uint8_t> flags = noneOff && step % 2 ? std::span<const uint8_t>{} : off;
            expected.clear();
            brute.FindPairs(shapes, groups, flags, expected);
            expected = Sorted(expected);
            // In order as well: the world does not sort what these give.
            pairs.clear();
            grid.FindPairsChanged(shapes, groups, flags, changed, pairs);
            ASSERT_EQ(pairs, expected) << "seed " << seed << ", call " << step << ", " << changed.size() << " of "
                                       << shapes.size() << " changed";
            pairs.clear();
            adaptive.FindPairsChanged(shapes, groups, flags, changed, pairs);
            ASSERT_EQ(pairs, expected) << "adaptive, seed " << seed << ", call " << step;
            // Up to a row of bits (two words) it keeps its pairs, beyond that it finds them all
            // again, and either way in the order a full pass gives.
            pairs.clear();
            kept.Changed(shapes, groups, flags, changed, pairs);
            ASSERT_EQ(pairs, expected) << "kept pairs, seed " << seed << ", call " << step;
            ++calls;
            found += expected.size();
            withChanges += !changed.empty();
        }
    }
    EXPECT_GT(calls, 10000u);
    EXPECT_GT(found, 200000u);
    EXPECT_GT(withChanges, 8000u);
}

// A field that grows and shrinks across a row's words and past a row (64 and 128 shapes): at a
// call with as many shapes as the last the few that moved are named, at one with more or fewer
// every pair is looked for again, and the rows kept from a larger field never leak into a smaller.
TEST(BroadPhase, KeptRowsFindWhatEveryPairFindsAsAFieldCrossesAWordAndARow) {
    Engine::Random rng(64128);
    const float spread = 14.0f;
    std::vector<Prism> shapes;
    std::vector<uint32_t> groups;
    std::vector<uint8_t> off;
    Engine::KeptPairs kept;
    Engine::AdaptiveBroadPhase adaptive;
    Engine::BruteForceBroadPhase brute;
    std::vector<uint64_t> pairs, expected;
    std::vector<uint32_t> changed;
    // The sizes it walks through, a few calls at each.
    const int sizes[] = {60, 64, 65, 100, 127, 128, 129, 140, 128, 70, 63, 64, 1, 130, 64, 65, 0, 120, 50};
    size_t calls = 0, found = 0;
    for (const int size : sizes) {
        const bool resized = static_cast<size_t>(size) != shapes.size();
        while (shapes.size() < static_cast<size_t>(size)) AddFieldShape(rng, spread, shapes, groups, off);
        shapes.resize(size);
        groups.resize(size);
        off.resize(size);
        for (int step = 0; step < 6 && !HasFailure(); ++step) {
            changed.clear();
            if (step > 0 || !resized) {
                for (uint32_t i = 0; i < shapes.size(); ++i) {
                    if (rng.Range(0, 8) != 0) continue;
                    shapes[i] = RandomFieldShape(rng, spread);
                    changed.push_back(i);
                }
            }
            for (uint8_t& o : off) {
                if (rng.Range(0, 10) == 0) o = o ? 0 : 1;
            }
            expected.clear();
            brute.FindPairs(shapes, groups, off, expected);
            expected = Sorted(expected);
            pairs.clear();
            if (step == 0 && resized) kept.All(shapes, groups, off, pairs);
            else kept.Changed(shapes, groups, off, changed, pairs);
            ASSERT_EQ(pairs, expected) << "kept pairs, " << size << " shapes, call " << step;
            // The adaptive one's full pass may run the grid, in no order; the world sorts it.
            pairs.clear();
            if (step == 0 && resized) {
                adaptive.FindPairs(shapes, groups, off, pairs);
                pairs = Sorted(pairs);
            } else {
                adaptive.FindPairsChanged(shapes, groups, off, changed, pairs);
            }
            ASSERT_EQ(pairs, expected) << "adaptive, " << size << " shapes, call " << step;
            ++calls;
            found += expected.size();
        }
    }
    EXPECT_EQ(calls, 6 * std::size(sizes));
    EXPECT_GT(found, 5000u);
}

// The default answers a call where many shapes changed, the same ones again and again, on a
// sparse field with the grid and one where few did with the rows, and each, answering again, looks
// again at what changed at the calls the other answered: over fields of two words (and of one, which
// the rows answer at every call), runs of calls that go each way, a few shapes elsewhere changing
// through both.
TEST(BroadPhase, TheDefaultFindsEveryPairAsItSwitchesBetweenRowsAndGrid) {
    size_t toGrid = 0, toRows = 0;
    for (const int size : {40, 64, 65, 100, 127}) {
        Engine::Random rng(size);
        const float spread = 3.0f * static_cast<float>(size);
        std::vector<Prism> shapes;
        std::vector<uint32_t> groups;
        std::vector<uint8_t> off;
        for (int i = 0; i < size; ++i) AddFieldShape(rng, spread, shapes, groups, off);
        const auto movers = static_cast<uint32_t>(size / 4);  // the shapes that move in a busy run
        Engine::AdaptiveBroadPhase adaptive;
        Engine::BruteForceBroadPhase brute;
        std::vector<uint64_t> pairs, expected;
        adaptive.FindPairs(shapes, groups, off, pairs);
        std::vector<uint32_t> changed;
        bool wasGrid = false;
        for (int step = 0; step < 400 && !HasFailure(); ++step) {
            // Busy runs of forty calls by turns with quiet ones.
            const bool busy = (step / 40) % 2 == 1;
            changed.clear();
            for (uint32_t i = 0; i < shapes.size(); ++i) {
                const bool moves = i < movers ? busy && rng.Range(0, 8) != 0 : rng.Range(0, size) == 0;
                if (!moves) continue;
                Nudge(rng, shapes[i]);
                if (rng.Range(0, 6) == 0) groups[i] = static_cast<uint32_t>(rng.Range(0, 3));
                changed.push_back(i);
            }
            std::reverse(changed.begin(), changed.end());  // in no particular order
            for (uint8_t& o : off) {
                if (rng.Range(0, 10) == 0) o = o ? 0 : 1;
            }
            expected.clear();
            brute.FindPairs(shapes, groups, off, expected);
            pairs.clear();
            adaptive.FindPairsChanged(shapes, groups, off, changed, pairs);
            ASSERT_EQ(pairs, Sorted(expected)) << size << " shapes, call " << step << ", " << changed.size() << " changed";
            const bool grid = adaptive.gridAnswered();
            toGrid += grid && !wasGrid;
            toRows += !grid && wasGrid;
            wasGrid = grid;
        }
    }
    EXPECT_GE(toGrid, 10u);
    EXPECT_GE(toRows, 10u);
}

}  // namespace
