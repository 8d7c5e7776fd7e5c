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
    // Sixteen bytes a slot: a table is kept per class cast to, on every thread.
    struct Entry {
        const void* vtable = nullptr;
        int32_t offset = 0;
        bool casts = false;
    };
    constexpr size_t kSlots = 256;
    // Per thread: worlds may run on several threads, and a slot is only a remembered answer.
    thread_local std::array<Entry, kSlots> slots{};
    const void* vtable = nullptr;
    std::memcpy(&vtable, static_cast<const void*>(c), sizeof vtable);
    // The vtables of a program's classes lie close together at regular spacings: a
    // multiplicative hash spreads them, so that two classes met by turns (two enemies' parts
    // touching) rarely share a slot and cast afresh each time.
    const uint64_t hashed = static_cast<uint64_t>(reinterpret_cast<std::uintptr_t>(vtable)) * 0x9E3779B97F4A7C15ull;
    static_assert(kSlots == size_t{1} << 8);
    Entry& e = slots[static_cast<size_t>(hashed >> 56)];
    // (Constness is dynamic_cast's to check: the cast below fails to build where T drops it.)
    char* base = const_cast<char*>(reinterpret_cast<const char*>(c));
    if (e.vtable == vtable) return e.casts ? reinterpret_cast<T*>(base + e.offset) : nullptr;
    T* t = dynamic_cast<T*>(c);
    e.vtable = vtable;
    e.casts = t != nullptr;
    e.offset = t ? static_cast<int32_t>(const_cast<char*>(reinterpret_cast<const char*>(t)) - base) : 0;
    return t;
}

}  // namespace Engine
