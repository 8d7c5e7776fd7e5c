#include "engine/core/RecycledFrames.h"

#include <array>

namespace Engine::RecycledFrames {

namespace {

// Classes of 32 bytes up to 2 KiB: a timer's frame is a few hundred bytes, and a class wider than
// a few words would keep the small blocks too large.
constexpr std::size_t kStep = 32;
constexpr std::size_t kClasses = 64;
constexpr std::size_t kLargest = kStep * kClasses;
// Enough for the routines a busy battle frame ends at once; more are handed back to the heap, so
// that a burst does not keep its memory for good.
constexpr std::size_t kKeptPerClass = 256;

static_assert(kStep % alignof(std::max_align_t) == 0, "a class's size keeps the heap's alignment");

struct Spare {
    Spare* next;
};

std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kStep; }
std::size_t ClassSize(std::size_t index) { return (index + 1) * kStep; }

struct Lists {
    std::array<Spare*, kClasses> heads{};
    std::array<std::size_t, kClasses> counts{};
    ~Lists();
};

// Whether this thread's lists are yet to be made, in use, or gone: a block asked for or given back
// after they are gone (by a routine that a later thread-local destructor ends) goes to and from
// the heap directly. A plain enum needs no destructor, so it stays readable to the thread's end.
enum class ListsState : unsigned char { NotYet, Alive, Gone };
thread_local ListsState t_state = ListsState::NotYet;

Lists& ThisThread() {
    thread_local Lists lists;
    t_state = ListsState::Alive;
    return lists;
}

Lists::~Lists() {
    t_state = ListsState::Gone;
    for (std::size_t i = 0; i < kClasses; ++i) {
        while (Spare* block = heads[i]) {
            heads[i] = block->next;
            ::operator delete(static_cast<void*>(block));
        }
        counts[i] = 0;
    }
}

}  // namespace

void* Allocate(std::size_t size) {
    if (size > kLargest) return ::operator new(size);
    const std::size_t index = ClassOf(size);
    if (t_state != ListsState::Gone) {
        Lists& lists = ThisThread();
        if (Spare* block = lists.heads[index]) {
            lists.heads[index] = block->next;
            --lists.counts[index];
            return block;
        }
    }
    return ::operator new(ClassSize(index));
}

void Release(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size > kLargest) {
        ::operator delete(block);
        return;
    }
    const std::size_t index = ClassOf(size);
    if (t_state != ListsState::Gone) {
        Lists& lists = ThisThread();
        if (lists.counts[index] < kKeptPerClass) {
            lists.heads[index] = ::new (block) Spare{lists.heads[index]};
            ++lists.counts[index];
            return;
        }
    }
    ::operator delete(block);
}

std::size_t SpareCount(std::size_t size) {
    if (size > kLargest || t_state == ListsState::Gone) return 0;
    return ThisThread().counts[ClassOf(size)];
}

}  // namespace Engine::RecycledFrames
