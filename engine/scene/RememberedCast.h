#pragma once
// A component's cast to one of its classes, remembered per vtable. The runtime's dynamic_cast
// walks the class tree comparing type names at each step, and the look-ups that run for every
// contact of every step (a collider's body, a field object's controller) cast every component
// of an object. What a cast gives depends only on the object's vtable (the class, and where the
// component sits in it), so the answer is kept beside that vtable's address: the same pointer
// dynamic_cast would give, at the cost of a few compares.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Engine {

template <class T, class From>
T* ComponentCast(From* c) {
    // The vtable is read from the object's first word, where a polymorphic class keeps it.
    static_assert(std::is_polymorphic_v<From>);
    if (!c) return nullptr;
    // Sixteen bytes an entry: a table is kept per class cast to, on every thread.
    struct Entry {
        const void* vtable = nullptr;
        int32_t offset = 0;
        bool casts = false;
    };
    // Two entries a set, the one met last first: where two classes met by turns land in one set
    // (which of them do depends on where the linker put their vtables), both stay remembered,
    // so a look-up's cost does not move from build to build.
    constexpr size_t kSets = 128;
    // Per thread: worlds may run on several threads, and an entry is only a remembered answer.
    thread_local std::array<std::array<Entry, 2>, kSets> sets{};
    const void* vtable = nullptr;
    std::memcpy(&vtable, static_cast<const void*>(c), sizeof vtable);
    // The vtables of a program's classes lie close together at regular spacings: a
    // multiplicative hash spreads them over the sets.
    const uint64_t hashed = static_cast<uint64_t>(reinterpret_cast<std::uintptr_t>(vtable)) * 0x9E3779B97F4A7C15ull;
    static_assert(kSets == size_t{1} << 7);
    std::array<Entry, 2>& set = sets[static_cast<size_t>(hashed >> 57)];
    // (Constness is dynamic_cast's to check: the cast below fails to build where T drops it.)
    char* base = const_cast<char*>(reinterpret_cast<const char*>(c));
    if (set[0].vtable == vtable) return set[0].casts ? reinterpret_cast<T*>(base + set[0].offset) : nullptr;
    if (set[1].vtable == vtable) return set[1].casts ? reinterpret_cast<T*>(base + set[1].offset) : nullptr;
    T* t = dynamic_cast<T*>(c);
    set[1] = set[0];
    set[0].vtable = vtable;
    set[0].casts = t != nullptr;
    set[0].offset = t ? static_cast<int32_t>(const_cast<char*>(reinterpret_cast<const char*>(t)) - base) : 0;
    return t;
}

}  // namespace Engine
