#pragma once
// A port looked up once and kept while its world stays as it was: an object that asks for the
// same port many times a frame reads one stamp instead of the look-up. Any change to the world's
// slots (a port provided, replaced or withdrawn, a service made or reset) gives the world a new
// stamp, so the next ask looks again. A miss is never kept: each one is asked (and, for Find,
// recorded) as without the cache. Not for sharing between threads: one per asking object.
#include <cstdint>

#include "engine/core/World.h"

namespace Engine {

template <class I>
class CachedPort {
public:
    I* Find(const World& world) {
        const uint64_t stamp = world.Stamp();
        if (stamp == stamp_) return found_;
        return Keep(stamp, world.Find<I>());
    }
    I* FindOptional(const World& world) {
        const uint64_t stamp = world.Stamp();
        if (stamp == stamp_) return found_;
        return Keep(stamp, world.FindOptional<I>());
    }

private:
    I* Keep(uint64_t stamp, I* found) {
        // Stamps never repeat, so one kept under a stamp names its world as well as its moment.
        stamp_ = found ? stamp : 0;
        found_ = found;
        return found;
    }

    uint64_t stamp_ = 0;  // 0: nothing kept (no world has it)
    I* found_ = nullptr;
};

}  // namespace Engine
