#include "engine/core/Coverage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>

namespace {

using Family = Engine::Coverage::Family;

// Codes noted in any order, beyond the room reserved for them too, read back one count per code
// in the snapshot and in the sum of worlds, and families stay apart.
TEST(Coverage, CodesCountOncePerCodeAndFamily) {
    Engine::Coverage coverage;
    for (int code : {1000, 1, 0, 1, 255, 256, 256, 256, -1, 100000}) coverage.NoteCode(Family::EventSent, code);
    for (int code = 2000; code < 2200; ++code) coverage.NoteCode(Family::EventSent, code);
    coverage.NoteCode(Family::EventHandled, 1);
    const Engine::Coverage::Counts counts = coverage.Snapshot();
    std::map<int, uint64_t> sent{{-1, 1}, {0, 1}, {1, 2}, {255, 1}, {256, 3}, {1000, 1}, {100000, 1}};
    for (int code = 2000; code < 2200; ++code) sent[code] = 1;
    EXPECT_EQ(counts.Codes(Family::EventSent), sent);
    EXPECT_EQ(counts.Codes(Family::EventHandled), (std::map<int, uint64_t>{{1, 1}}));
    EXPECT_TRUE(counts.Codes(Family::State).empty());

    Engine::Coverage::Counts sum = counts;
    sum.Add(counts);
    EXPECT_EQ(sum.Codes(Family::EventSent).at(1), 4u);
    EXPECT_EQ(sum.Codes(Family::EventSent).at(256), 6u);
}

}  // namespace
