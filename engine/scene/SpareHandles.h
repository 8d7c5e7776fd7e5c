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
    SpareHandles() {
        auto& spare = Spare();
        if (!spare.empty()) {
            list = std::move(spare.back());
            spare.pop_back();
        }
    }
    ~SpareHandles() {
        list.clear();
        Spare().push_back(std::move(list));
    }
    SpareHandles(const SpareHandles&) = delete;
    SpareHandles& operator=(const SpareHandles&) = delete;

    std::vector<Ref<T>> list;

private:
    static std::vector<std::vector<Ref<T>>>& Spare() {
        thread_local std::vector<std::vector<Ref<T>>> spare;
        return spare;
    }
};

}  // namespace Engine
