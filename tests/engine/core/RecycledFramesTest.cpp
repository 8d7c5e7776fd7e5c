#include "engine/core/RecycledFrames.h"

#include <gtest/gtest.h>

#include <array>
#include <coroutine>
#include <thread>

#include "engine/core/Enumerator.h"
#include "engine/core/NoteFrame.h"

namespace {

namespace Frames = Engine::RecycledFrames;

// Spares are per thread and per size class: each test starts by asking for what it will look at,
// so that spares other tests left behind are taken first.
void DrainClassOf(std::size_t size) {
    while (Frames::SpareCount(size) > 0) ::operator delete(Frames::Allocate(size));
}

TEST(RecycledFrames, ReusesABlockGivenBackWithinItsSizeClass) {
    DrainClassOf(100);
    void* first = Frames::Allocate(100);
    Frames::Release(first, 100);
    EXPECT_EQ(Frames::SpareCount(100), 1u);
    // Any size of the same class takes the block back; the spare is then gone.
    void* again = Frames::Allocate(97);
    EXPECT_EQ(again, first);
    EXPECT_EQ(Frames::SpareCount(100), 0u);
    Frames::Release(again, 97);
}

TEST(RecycledFrames, KeepsBlocksOfDifferentSizesApart) {
    // Fine classes of a few words, and the coarse ones above 2 KiB.
    const std::array<std::size_t, 5> sizes{24, 200, 1500, 3000, 20000};
    for (std::size_t size : sizes) DrainClassOf(size);
    std::array<void*, 5> blocks{};
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        blocks[i] = Frames::Allocate(sizes[i]);
        // The block is usable over its whole size.
        std::fill_n(static_cast<unsigned char*>(blocks[i]), sizes[i], static_cast<unsigned char>(i + 1));
    }
    for (std::size_t i = 0; i < sizes.size(); ++i) Frames::Release(blocks[i], sizes[i]);
    for (std::size_t size : sizes) EXPECT_EQ(Frames::SpareCount(size), 1u) << size;
    // Asked for in the other order, each size gets its own block back, never another's.
    for (std::size_t i = sizes.size(); i-- > 0;) EXPECT_EQ(Frames::Allocate(sizes[i]), blocks[i]) << sizes[i];
    for (std::size_t i = 0; i < sizes.size(); ++i) Frames::Release(blocks[i], sizes[i]);
}

TEST(RecycledFrames, SizesAboveTheLargestClassGoStraightToTheHeap) {
    constexpr std::size_t kHuge = 64 * 1024 + 1;
    void* block = Frames::Allocate(kHuge);
    Frames::Release(block, kHuge);
    EXPECT_EQ(Frames::SpareCount(kHuge), 0u);
}

TEST(RecycledFrames, ABlockGivenBackOnAnotherThreadIsThatThreadsSpare) {
    DrainClassOf(300);
    void* block = Frames::Allocate(300);
    void* reusedThere = nullptr;
    std::size_t sparesThere = 0;
    std::thread other([&] {
        Frames::Release(block, 300);
        sparesThere = Frames::SpareCount(300);
        reusedThere = Frames::Allocate(300);
        Frames::Release(reusedThere, 300);
        // The thread's spares go back to the heap as it ends.
    });
    other.join();
    EXPECT_EQ(sparesThere, 1u);
    EXPECT_EQ(reusedThere, block);
    EXPECT_EQ(Frames::SpareCount(300), 0u);
}

using frame_test::NoteFrame;

Engine::Enumerator Small(void*& frame) {
    co_await NoteFrame{frame};
    co_yield nullptr;
}

Engine::Enumerator Large(void*& frame) {
    std::array<int, 256> kept{};
    co_await NoteFrame{frame};
    kept[0] = 1;
    co_yield nullptr;
    kept[1] = kept[0];
}

// Both routines made (in the order asked) and run to their first yield, with their frames.
struct TwoRoutines {
    void* smallFrame = nullptr;
    void* largeFrame = nullptr;
    Engine::Enumerator small, large;
    explicit TwoRoutines(bool smallFirst) {
        if (smallFirst) small = Small(smallFrame);
        large = Large(largeFrame);
        if (!smallFirst) small = Small(smallFrame);
        EXPECT_TRUE(small.MoveNext());
        EXPECT_TRUE(large.MoveNext());
    }
    std::array<const void*, 2> Noted() const { return {smallFrame, largeFrame}; }
};

TEST(RecycledFrames, ARoutinesFrameIsReusedByTheNextRoutineOfItsSize) {
    // Both frames are spare once the first pair goes; made again in the other order, each routine
    // gets its own back.
    frame_test::ExpectEachGetsItsOwnBack<TwoRoutines>([](TwoRoutines& again) {
        EXPECT_FALSE(again.large.MoveNext());
        EXPECT_FALSE(again.small.MoveNext());
    });
}

}  // namespace
