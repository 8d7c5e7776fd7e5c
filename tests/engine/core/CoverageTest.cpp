#include "engine/core/Coverage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using Family = Engine::Coverage::Family;

// Codes noted in any order, on both sides of the runs that count without the lock and beyond the
// room reserved for the others, read back one count per code in the snapshot and in the sum of
// worlds, and families stay apart.
TEST(Coverage, CodesCountOncePerCodeAndFamily) {
    Engine::Coverage coverage;
    for (int code : {1000, 1, 0, 1, 255, 256, 256, 256, -1, 100000, 127, 128, 999, 1127, 1128, 1127}) {
        coverage.NoteCode(Family::EventSent, code);
    }
    for (int code = 2000; code < 2200; ++code) coverage.NoteCode(Family::EventSent, code);
    coverage.NoteCode(Family::EventHandled, 1);
    const Engine::Coverage::Counts counts = coverage.Snapshot();
    std::map<int, uint64_t> sent{{-1, 1},  {0, 1},   {1, 2},    {127, 1},  {128, 1},  {255, 1},
                                 {256, 3}, {999, 1}, {1000, 1}, {1127, 2}, {1128, 1}, {100000, 1}};
    for (int code = 2000; code < 2200; ++code) sent[code] = 1;
    EXPECT_EQ(counts.Codes(Family::EventSent), sent);
    EXPECT_EQ(counts.Codes(Family::EventHandled), (std::map<int, uint64_t>{{1, 1}}));
    EXPECT_TRUE(counts.Codes(Family::State).empty());

    Engine::Coverage::Counts sum = counts;
    sum.Add(counts);
    EXPECT_EQ(sum.Codes(Family::EventSent).at(1), 4u);
    EXPECT_EQ(sum.Codes(Family::EventSent).at(256), 6u);
}

// Threads noting the same codes at once lose none of them, in a slot or not.
TEST(Coverage, CodesNotedFromManyThreadsAllCount) {
    Engine::Coverage coverage;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&coverage] {
            for (int i = 0; i < 2000; ++i) {
                coverage.NoteCode(Family::EventHandled, 1003);
                coverage.NoteCode(Family::EventHandled, 5000);
            }
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(coverage.Snapshot().Codes(Family::EventHandled), (std::map<int, uint64_t>{{1003, 8000}, {5000, 8000}}));
}

// Names count by their text, not by the caller's buffer (which is gone before the snapshot), in
// name order; beyond the room reserved for names and their texts, and with a name longer than a
// text block, every name still reads back whole, and families stay apart.
TEST(Coverage, NamesCountByTextBeyondTheirReservedRoom) {
    Engine::Coverage coverage;
    std::map<std::string, uint64_t> sound;
    const std::string longName(20000, 'x');
    for (int round = 0; round < 2; ++round) {
        for (int i = 299; i >= 0; --i) {
            std::string name = "cue_" + std::to_string(i) + std::string(static_cast<size_t>(i % 40), 'a');
            coverage.Note(Family::Sound, name);
            ++sound[name];
            name.assign(name.size(), '?');  // the caller's buffer changes after the call
        }
        coverage.Note(Family::Sound, longName);
        ++sound[longName];
    }
    coverage.Note(Family::Sound, "");
    ++sound[""];
    coverage.Note(Family::State, "cue_1");
    const Engine::Coverage::Counts counts = coverage.Snapshot();
    EXPECT_EQ(counts.Names(Family::Sound), (std::map<std::string, uint64_t, std::less<>>(sound.begin(), sound.end())));
    EXPECT_EQ(counts.Names(Family::State), (std::map<std::string, uint64_t, std::less<>>{{"cue_1", 1}}));
    EXPECT_TRUE(counts.Names(Family::Piece).empty());
}

}  // namespace
