#include "engine/core/KeptNames.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <new>
#include <set>

namespace Engine::KeptNames {

namespace {

// The set's nodes are carved from blocks of a few hundred: a kept name is never given back, so
// its node need not be a block of the heap of its own, and a name first asked for while a battle
// plays (a kind's clip, built with its first body) then takes a block from the heap only when
// the one being carved is full. The blocks are never freed, as the names in them are not.
class KeptNameBlocks {
public:
    void* Take(std::size_t size, std::size_t align) {
        std::size_t at = (used_ + align - 1) / align * align;
        if (!block_ || at + size > kBlockBytes) {
            // A request wider than a block (none a set makes) has a block of its own.
            if (size > kBlockBytes) return ::operator new(size);
            block_ = static_cast<std::byte*>(::operator new(kBlockBytes));
            at = 0;
        }
        used_ = at + size;
        return block_ + at;
    }

private:
    static constexpr std::size_t kBlockBytes = 16 * 1024;
    std::byte* block_ = nullptr;
    std::size_t used_ = 0;
};

template <class T>
struct KeptNameAllocator {
    using value_type = T;
    KeptNameBlocks* blocks;
    explicit KeptNameAllocator(KeptNameBlocks* b) noexcept : blocks(b) {}
    template <class U>
    KeptNameAllocator(const KeptNameAllocator<U>& other) noexcept : blocks(other.blocks) {}
    T* allocate(std::size_t n) { return static_cast<T*>(blocks->Take(n * sizeof(T), alignof(T))); }
    void deallocate(T*, std::size_t) noexcept {}
    template <class U>
    bool operator==(const KeptNameAllocator<U>& other) const noexcept {
        return blocks == other.blocks;
    }
};

// Set nodes do not move, so the strings in them keep their addresses as the set grows. Leaked on
// purpose: a kept name may be read by objects that outlive the statics' destruction.
struct KeptNameTable {
    std::mutex lock;
    KeptNameBlocks blocks;
    std::set<std::string, std::less<>, KeptNameAllocator<std::string>> names{KeptNameAllocator<std::string>(&blocks)};
};
KeptNameTable& KeptNameTableOf() {
    static KeptNameTable* table = new KeptNameTable;
    return *table;
}
}  // namespace
const std::string& Get(std::string_view name) {
    KeptNameTable& t = KeptNameTableOf();
    std::lock_guard<std::mutex> hold(t.lock);
    auto it = t.names.find(name);
    if (it == t.names.end()) it = t.names.emplace(name).first;
    return *it;
}

const std::string& Joined(std::initializer_list<std::string_view> parts) {
    // The names joined here are a few dozen characters; a longer one is joined on the heap.
    constexpr size_t kRoom = 256;
    char room[kRoom];
    size_t length = 0;
    for (const std::string_view part : parts) length += part.size();
    if (length > kRoom) {
        std::string joined;
        joined.reserve(length);
        for (const std::string_view part : parts) joined.append(part);
        return Get(joined);
    }
    size_t at = 0;
    for (const std::string_view part : parts) {
        if (!part.empty()) std::memcpy(room + at, part.data(), part.size());
        at += part.size();
    }
    return Get(std::string_view(room, length));
}

}  // namespace Engine::KeptNames
