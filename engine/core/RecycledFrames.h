#pragma once
// Blocks of memory kept for reuse by size: a routine's coroutine frame, the shared state of a
// routine's handle, an engine object or a small container of one is then taken from the heap once
// and reused by the ones that follow, instead of once each. Each thread keeps its own spare blocks, so neither taking nor giving
// back locks; a block given back on another thread than the one that took it joins that other
// thread's spares (all blocks come from the one global heap). A thread's spares go back to the
// heap when the thread ends.
#include <cstddef>
#include <functional>
#include <map>
#include <new>
#include <string>
#include <vector>

namespace Engine::RecycledFrames {

// A block of at least `size` bytes, aligned for any fundamental type: a spare one of its size
// class when this thread has one, else a new one. Sizes above the largest class come straight
// from the heap.
void* Allocate(std::size_t size);

// Gives back a block from Allocate; `size` is the one it was asked with.
void Release(void* block, std::size_t size) noexcept;

// The spare blocks this thread holds for `size`'s class (0 for sizes no class holds).
std::size_t SpareCount(std::size_t size);

// A standard allocator over the recycled blocks, for std::allocate_shared and the like.
template <class T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(Allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { Release(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const Allocator<U>&) const noexcept {
        return true;
    }
};

// A vector whose storage is kept for reuse: a scene object's lists, an animation graph's tables.
template <class T>
using Vector = std::vector<T, Allocator<T>>;

// An ordered map whose nodes are kept for reuse, for the few named values an engine object
// keeps for its life (a renderer's block of colours).
template <class K, class V, class Less = std::less<K>>
using Map = std::map<K, V, Less, Allocator<std::pair<const K, V>>>;

// A string whose storage is kept for reuse, for the text an engine object keeps while it lives
// (an animation graph's name): each pooled body makes its own, and a battle's go with it.
using String = std::basic_string<char, std::char_traits<char>, Allocator<char>>;

}  // namespace Engine::RecycledFrames
