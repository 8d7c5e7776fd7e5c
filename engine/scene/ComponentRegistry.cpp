/*
 * Lets components leave and rejoin the step lists while those lists are being walked. Leaving
 * writes a null over the entry, so other stored indexes stay valid; rejoining goes through a
 * queue. The outermost walk merges that queue into the lists before it starts, and a walk already
 * running takes newcomers from the queue itself through VisitWaking. A per-list floor, the lowest
 * creation order that may be waiting, spares the walk from scanning the queue at each entry.
 */
#include "engine/scene/ComponentRegistry.h"

#include <algorithm>
#include <cstdint>

namespace Engine {

struct ComponentRegistry::Ops {
    using S = Component::StepSleep;

    // False for kAll, so a waiting component is not visited through the queue in a walk of kAll,
    // where it still has its entry.
    static bool InList(const Component* c, int list) {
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
    static bool InAnyStepList(const Component* c) {
        return c->wantsFixedUpdate_ || c->wantsUpdate_ || c->wantsLateUpdate_;
    }
    static bool Listed(const Component* c) {
        for (int l = kFixedUpdaters; l < kListCount; ++l)
            if (c->listIndex_[l] != SIZE_MAX) return true;
        return false;
    }
    static bool Steps(const Component* c) { return c->live_ && c->started_; }

    // Leaves a hole where c stands in one list.
    static void Unlist(Entries& list, size_t& index, const Component* c) {
        // An index of SIZE_MAX fails the size test, so unlisting twice does not count a second
        // hole.
        if (index < list.items.size() && list.items[index] == c) {
            list.items[index] = nullptr;
            ++list.holes;
        }
        index = SIZE_MAX;
    }
    static void UnlistSteps(ComponentRegistry& r, Component* c) {
        for (int l = kFixedUpdaters; l < kListCount; ++l) Unlist(r.lists_[l], c->listIndex_[l], c);
    }

    // Lowers the floor of each list the component belongs to, which is how a running walk notices
    // it. With order 7 queued, a walk about to visit 9 finds 7 < 9 and calls VisitWaking first.
    static void Enqueue(ComponentRegistry& r, Component* c) {
        c->stepSleep_ = S::Waking;
        r.waking_.push_back(Waking{c, {}});
        for (int l = kFixedUpdaters; l < kListCount; ++l)
            if (InList(c, l)) r.wakeFloor_[l] = std::min(r.wakeFloor_[l], c->creationOrder_);
    }
    // Leaves the floors as they are. One that is now too low costs an extra scan, in which
    // VisitWaking works it out again.
    static void Dequeue(ComponentRegistry& r, const Component* c) {
        for (Waking& w : r.waking_)
            if (w.c == c) w.c = nullptr;
    }

    // Puts every waiting component back into its step lists at its place in creation order, in
    // one pass over each list's tail from the first place that changes.
    static void Merge(ComponentRegistry& r) {
        r.merging_.clear();
        // The swap leaves waking_ empty and lets both vectors keep their storage.
        std::swap(r.merging_, r.waking_);
        std::erase_if(r.merging_, [](const Waking& w) { return w.c == nullptr; });
        std::sort(r.merging_.begin(), r.merging_.end(),
                  [](const Waking& a, const Waking& b) { return a.c->creationOrder_ < b.c->creationOrder_; });
        for (const Waking& w : r.merging_) w.c->stepSleep_ = S::Awake;
        for (int l = kFixedUpdaters; l < kListCount; ++l) {
            r.wakeFloor_[l] = UINT64_MAX;
            auto first = std::find_if(r.merging_.begin(), r.merging_.end(),
                                      [l](const Waking& w) { return InList(w.c, l); });
            if (first == r.merging_.end()) continue;
            Entries& list = r.lists_[l];
            auto& items = list.items;
            // The tail holds every entry (or hole) from the last one below the first newcomer.
            size_t from = items.size();
            while (from > 0 && (!items[from - 1] || items[from - 1]->creationOrder_ > first->c->creationOrder_)) --from;
            // With orders 2, 5, hole, 8 and newcomer 6, `from` stops at 2, just after the 5. The
            // tail is rebuilt as 6, 8 and the hole is gone, giving 2, 5, 6, 8.
            r.merged_.clear();
            auto in = first;
            for (size_t i = from; i < items.size(); ++i) {
                Component* c = items[i];
                if (!c) {
                    --list.holes;
                    continue;
                }
                for (; in != r.merging_.end() && in->c->creationOrder_ < c->creationOrder_; ++in)
                    if (InList(in->c, l)) r.merged_.push_back(in->c);
                r.merged_.push_back(c);
            }
            for (; in != r.merging_.end(); ++in)
                if (InList(in->c, l)) r.merged_.push_back(in->c);
            items.resize(from);
            for (Component* c : r.merged_) {
                // Entries after a newcomer have moved, and Unlist finds them by this index.
                c->listIndex_[l] = items.size();
                items.push_back(c);
            }
        }
        r.merging_.clear();
    }
};

void ComponentRegistry::Add(Component* c) {
    // Must be set before Refresh, which ignores a component whose kAll index is SIZE_MAX.
    c->listIndex_[kAll] = lists_[kAll].items.size();
    lists_[kAll].items.push_back(c);
    Refresh(c);
}

void ComponentRegistry::Remove(Component* c) {
    // Merge reads through the queued pointers, so none may stay behind for a removed component.
    Ops::Dequeue(*this, c);
    for (int l = 0; l < kListCount; ++l) Ops::Unlist(lists_[l], c->listIndex_[l], c);
}

void ComponentRegistry::Sleep(Component* c) {
    using S = Component::StepSleep;
    if (c->stepSleep_ == S::Asleep || c->listIndex_[kAll] == SIZE_MAX) return;
    if (c->stepSleep_ == S::Waking) Ops::Dequeue(*this, c);
    Ops::UnlistSteps(*this, c);
    c->stepSleep_ = S::Asleep;
}

void ComponentRegistry::Wake(Component* c) {
    using S = Component::StepSleep;
    if (c->stepSleep_ != S::Asleep) return;
    // If the component is not live or not started, it stays out of the lists as Awake, and a later
    // Refresh can queue it.
    c->stepSleep_ = S::Awake;
    Refresh(c);
}

void ComponentRegistry::Refresh(Component* c) {
    using S = Component::StepSleep;
    if (c->stepSleep_ == S::Asleep || c->listIndex_[kAll] == SIZE_MAX || !Ops::InAnyStepList(c)) return;
    if (Ops::Steps(c)) {
        // Awake and unlisted means neither queued nor in a list, so repeated calls do not enter it
        // twice.
        if (c->stepSleep_ == S::Awake && !Ops::Listed(c)) Ops::Enqueue(*this, c);
        return;
    }
    if (c->stepSleep_ == S::Waking) {
        Ops::Dequeue(*this, c);
        // Left as Waking, it would fail the Awake test above and not be queued again.
        c->stepSleep_ = S::Awake;
    }
    Ops::UnlistSteps(*this, c);
}

void ComponentRegistry::BeginWalk() {
    // Merging moves entries, which would upset the indexes of an outer walk, so a nested walk
    // leaves the queue alone.
    if (walking_ == 0 && !waking_.empty()) Ops::Merge(*this);
    ++walking_;
}

// Leaves the list's floor at the lowest order still waiting ahead of the walk.
void ComponentRegistry::VisitWaking(List list, uint64_t& passed, uint64_t before, VisitErased visit, void* context) {
    // Scans afresh after each visit, since a visit may queue more. With passed 4, before 9 and 7,
    // 5, 12 waiting, it visits 5, then 7, and returns with the floor at 12.
    for (;;) {
        Waking* next = nullptr;
        uint64_t floor = UINT64_MAX;
        for (Waking& w : waking_) {
            if (!w.c || w.visited[list] || !Ops::InList(w.c, list)) continue;
            const uint64_t order = w.c->creationOrder_;
            if (order < passed) {
                // Already behind the walk: marked so that later scans skip it and it does not hold
                // the floor down.
                w.visited[list] = true;
            } else if (order < before && (!next || order < next->c->creationOrder_)) {
                if (next) floor = std::min(floor, next->c->creationOrder_);
                next = &w;
            } else {
                floor = std::min(floor, order);
            }
        }
        wakeFloor_[list] = floor;
        if (!next) return;
        next->visited[list] = true;
        Component* c = next->c;
        passed = c->creationOrder_ + 1;
        if (Ops::Steps(c)) visit(c, context);  // may wake more (and move `waking_`): `next` is not used after
    }
}

void ComponentRegistry::Compact() {
    // A walk holds an index and a fixed count, both of which closing holes would make wrong.
    if (walking_ > 0) return;
    for (int l = 0; l < kListCount; ++l) {
        Entries& list = lists_[l];
        if (list.holes == 0) continue;
        std::erase(list.items, nullptr);
        for (size_t i = 0; i < list.items.size(); ++i) list.items[i]->listIndex_[l] = i;
        list.holes = 0;
    }
}

// Counts live components whether or not they are started or asleep, by going through the whole
// kAll list.
size_t ComponentRegistry::liveCount() const {
    size_t n = 0;
    for (Component* c : lists_[kAll].items) n += (c && c->live_) ? 1 : 0;
    return n;
}

}  // namespace Engine
