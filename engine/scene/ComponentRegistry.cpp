#include "engine/scene/ComponentRegistry.h"

#include <algorithm>
#include <cstdint>

namespace Engine {

void ComponentRegistry::Add(Component* c) {
    const bool on[kListCount] = {true, c->wantsFixedUpdate_, c->wantsUpdate_, c->wantsLateUpdate_};
    for (int l = 0; l < kListCount; ++l) {
        if (!on[l]) continue;
        c->listIndex_[l] = lists_[l].items.size();
        lists_[l].items.push_back(c);
    }
}

void ComponentRegistry::Remove(Component* c) {
    for (int l = 0; l < kListCount; ++l) {
        Entries& list = lists_[l];
        const size_t at = c->listIndex_[l];
        if (at < list.items.size() && list.items[at] == c) {
            list.items[at] = nullptr;
            ++list.holes;
        }
        c->listIndex_[l] = SIZE_MAX;
    }
}

void ComponentRegistry::Compact() {
    if (walking_ > 0) return;
    for (int l = 0; l < kListCount; ++l) {
        Entries& list = lists_[l];
        if (list.holes == 0) continue;
        std::erase(list.items, nullptr);
        for (size_t i = 0; i < list.items.size(); ++i) list.items[i]->listIndex_[l] = i;
        list.holes = 0;
    }
}

size_t ComponentRegistry::liveCount() const {
    size_t n = 0;
    for (Component* c : lists_[kAll].items) n += (c && c->live_) ? 1 : 0;
    return n;
}

}  // namespace Engine
