#include "engine/core/RecycledFrames.h"

#include <array>

#if defined(__SANITIZE_ADDRESS__)
#define OVANI_RECYCLED_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OVANI_RECYCLED_ASAN 1
#endif
#endif
#ifdef OVANI_RECYCLED_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace Engine::RecycledFrames {

namespace {

// Classes of 32 bytes up to 2 KiB: a timer's frame is a few hundred bytes, and a class wider than
// a few words would keep the small blocks too large. Above that, a class for each power of two
// up to 64 KiB: a large component or a state machine's table of states.
constexpr std::size_t kStep = 32;
constexpr std::size_t kFineClasses = 64;
constexpr std::size_t kFineLargest = kStep * kFineClasses;
constexpr std::size_t kCoarseClasses = 5;
constexpr std::size_t kClasses = kFineClasses + kCoarseClasses;
constexpr std::size_t kLargest = kFineLargest << kCoarseClasses;
// Enough for the routines a busy battle frame ends at once, and for the objects a battle's end
// frees (well over a thousand of the few-hundred-byte class that scene objects, colliders and
// timers' frames share, all wanted again by the next battle): a fine class keeps 256 blocks, or
// 256 KiB of them when its blocks are small; a coarse class 1 MiB of blocks. More are handed back
// to the heap, so that a burst does not keep its memory for good.
constexpr std::size_t kKeptPerClass = 256;
constexpr std::size_t kKeptBytesPerFineClass = 256 * 1024;
constexpr std::size_t kKeptBytesPerCoarseClass = 1024 * 1024;

static_assert(kStep % alignof(std::max_align_t) == 0, "a class's size keeps the heap's alignment");

struct Spare {
    Spare* next;
};

// Under the address sanitizer a spare block reads as freed while it waits, so that a use of an
// object after its end is still caught until its memory is taken again.
void Hide([[maybe_unused]] void* block, [[maybe_unused]] std::size_t size) {
#ifdef OVANI_RECYCLED_ASAN
    ASAN_POISON_MEMORY_REGION(block, size);
#endif
}
void Show([[maybe_unused]] void* block, [[maybe_unused]] std::size_t size) {
#ifdef OVANI_RECYCLED_ASAN
    ASAN_UNPOISON_MEMORY_REGION(block, size);
#endif
}

// The coarse classes are rare: kept apart, so that the fine ones stay a subtraction and a shift.
[[gnu::noinline]] std::size_t CoarseClassOf(std::size_t size) {
    std::size_t index = kFineClasses;
    for (std::size_t top = kFineLargest * 2; size > top; top *= 2) ++index;
    return index;
}
inline std::size_t ClassOf(std::size_t size) {
    if (size <= kFineLargest) [[likely]]
        return size == 0 ? 0 : (size - 1) / kStep;
    return CoarseClassOf(size);
}
constexpr std::size_t ClassSize(std::size_t index) {
    return index < kFineClasses ? (index + 1) * kStep : kFineLargest << (index - kFineClasses + 1);
}
// How many spares each class keeps, worked out once: giving a block back is on the hot path.
constexpr std::array<std::size_t, kClasses> kKept = [] {
    std::array<std::size_t, kClasses> kept{};
    for (std::size_t index = 0; index < kClasses; ++index) {
        const std::size_t size = ClassSize(index);
        const std::size_t byBytes = (index < kFineClasses ? kKeptBytesPerFineClass : kKeptBytesPerCoarseClass) / size;
        kept[index] = index < kFineClasses && byBytes < kKeptPerClass ? kKeptPerClass : byBytes;
    }
    return kept;
}();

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
            Show(block, ClassSize(i));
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
            Show(block, ClassSize(index));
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
        if (lists.counts[index] < kKept[index]) {
            lists.heads[index] = ::new (block) Spare{lists.heads[index]};
            ++lists.counts[index];
            Hide(block, ClassSize(index));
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
