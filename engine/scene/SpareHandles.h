#pragma once
// A list of handles taken from this thread's spare lists and given back, cleared, when its holder
// leaves: a pass that reaches another (a hook that walks, builds or activates) takes a list of its
// own, and a pass every frame reuses the same storage instead of allocating a list each time.
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

template <class T>
class SpareHandles {
public:
    SpareHandles() : list(Take()) {}
    ~SpareHandles() { GiveBack(list); }
    SpareHandles(const SpareHandles&) = delete;
    SpareHandles& operator=(const SpareHandles&) = delete;

    std::vector<Ref<T>> list;

    // For a holder that outlives a pass (a world's queue, which the passes move their handles
    // out of): it takes a list when it is made and gives its list back when it goes, so that the
    // storage it ends with serves the next holder instead of going with it.
    static std::vector<Ref<T>> Take() {
        auto& spare = Spare();
        if (spare.empty()) return {};
        std::vector<Ref<T>> taken = std::move(spare.back());
        spare.pop_back();
        return taken;
    }
    static void GiveBack(std::vector<Ref<T>>& list) {
        list.clear();
        Spare().push_back(std::move(list));
    }

private:
    static std::vector<std::vector<Ref<T>>>& Spare() {
        thread_local std::vector<std::vector<Ref<T>>> spare;
        return spare;
    }
};

}  // namespace Engine
