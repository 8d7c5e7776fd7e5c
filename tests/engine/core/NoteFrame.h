#pragma once
// An awaiter that notes the address of the coroutine frame it is awaited in, without suspending:
// the tests of recycled frames compare the frames one coroutine and the next were given.
#include <gtest/gtest.h>

#include <coroutine>

namespace frame_test {

struct NoteFrame {
    void*& frame;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> h) const noexcept {
        frame = h.address();
        // Whether it suspends is hidden from the optimiser: a point known never to suspend is
        // dropped, and the locals across it leave the frame for the stack.
        bool suspend = false;
        asm volatile("" : "+r"(suspend));
        return suspend;
    }
    void await_resume() const noexcept {}
};

// Keeps a coroutine's local whole in its frame: its address goes to code the optimiser cannot
// see through, so no compiler shrinks the frame (a local only written and read back is otherwise
// folded away, and two frames meant to differ in size come out alike).
inline void KeepWhole(void* local) { asm volatile("" : : "r"(local) : "memory"); }

// Makes `Pair(true)`, lets it go, then makes `Pair(false)` (its coroutines the other way round)
// and expects each block it notes (`Noted()`: its frames first, the first two of different sizes)
// to be the one it noted the first time; `then` is given the second pair.
template <class Pair, class Then>
void ExpectEachGetsItsOwnBack(Then then) {
    const auto first = [] {
        Pair pair(true);
        return pair.Noted();
    }();
    for (const void* block : first) ASSERT_NE(block, nullptr);
    EXPECT_NE(first[0], first[1]);
    Pair again(false);
    EXPECT_EQ(again.Noted(), first);
    then(again);
}

}  // namespace frame_test
