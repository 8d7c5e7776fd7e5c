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

namespace {
// Leaves a hole where c stands in one list.
void Unlist(std::vector<Component*>& items, size_t& holes, size_t& index, const Component* c) {
    if (index < items.size() && items[index] == c) {
        items[index] = nullptr;
        ++holes;
    }
    index = SIZE_MAX;
}
}  // namespace

void ComponentRegistry::Remove(Component* c) {
    for (Waking& w : waking_)
        if (w.c == c) w.c = nullptr;
    for (int l = 0; l < kListCount; ++l) Unlist(lists_[l].items, lists_[l].holes, c->listIndex_[l], c);
}

bool ComponentRegistry::InList(const Component* c, List list) {
    switch (list) {
        case kFixedUpdaters:
            return c->wantsFixedUpdate_;
        case kUpdaters:
            return c->wantsUpdate_;
        case kLateUpdaters:
            return c->wantsLateUpdate_;
        default:
            return false;
    }
}

void ComponentRegistry::Sleep(Component* c) {
    using S = Component::StepSleep;
    if (c->stepSleep_ == S::Asleep || c->listIndex_[kAll] == SIZE_MAX) return;
    if (c->stepSleep_ == S::Waking) {
        for (Waking& w : waking_)
            if (w.c == c) w.c = nullptr;
    }
    for (int l = kFixedUpdaters; l < kListCount; ++l) Unlist(lists_[l].items, lists_[l].holes, c->listIndex_[l], c);
    c->stepSleep_ = S::Asleep;
}

void ComponentRegistry::Wake(Component* c) {
    using S = Component::StepSleep;
    if (c->stepSleep_ != S::Asleep) return;
    if (walking_ > 0) {
        c->stepSleep_ = S::Waking;
        waking_.push_back(Waking{c, {}});
        return;
    }
    Insert(c);
}

// Back into each step list at its place in creation order (the lists are kept in that order).
void ComponentRegistry::Insert(Component* c) {
    Compact();
    for (int l = kFixedUpdaters; l < kListCount; ++l) {
        if (!InList(c, static_cast<List>(l))) continue;
        std::vector<Component*>& items = lists_[l].items;
        auto at = std::lower_bound(items.begin(), items.end(), c->creationOrder_,
                                   [](const Component* a, uint64_t order) { return a->creationOrder_ < order; });
        const size_t from = static_cast<size_t>(at - items.begin());
        items.insert(at, c);
        for (size_t i = from; i < items.size(); ++i) items[i]->listIndex_[l] = i;
    }
    c->stepSleep_ = Component::StepSleep::Awake;
}

void ComponentRegistry::PutBackWaking() {
    std::vector<Waking> woken = std::move(waking_);
    waking_.clear();
    for (const Waking& w : woken)
        if (w.c) Insert(w.c);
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
