#pragma once
// The components of one world, in creation order: one list of all of them and, for each
// per-frame step (FixedUpdate, Update, LateUpdate), one of the components whose class declares
// it, so that a step pass walks only those. A component that goes leaves a hole, closed by
// Compact when no walk is under way.
//
// A step list holds only the components a pass would step: started, live and not asleep. A
// component is out of the lists for either of two reasons, kept apart so that one never undoes
// the other: it asked to sleep (Sleep/Wake, its stepSleep_ state), or it is not live or not
// started yet (Refresh, called when either changes). One that comes back waits in `waking_`;
// the next walk to start puts all those waiting back at their places in one merge, and a walk
// under way visits one at its place in creation order if it has not passed it yet.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/RecycledFrames.h"
#include "engine/scene/Component.h"

namespace Engine {

class ComponentRegistry {
public:
    enum List { kAll, kFixedUpdaters, kUpdaters, kLateUpdaters, kListCount };

    void Add(Component* c);
    void Remove(Component* c);
    // The component's own request to leave the step passes, and its end.
    void Sleep(Component* c);
    void Wake(Component* c);
    // Takes the component out of the step lists or brings it back as its live and started
    // flags now say; a component that asked to sleep stays out.
    void Refresh(Component* c);
    void Compact();
    size_t liveCount() const;

    // Visits the started live components of a list in creation order; ones added meanwhile
    // wait for the next walk. The loop is here so that the step each visit makes is inlined;
    // what is rare (the waiting ones) is in the .cpp.
    template <class Visit>
    void ForEachStepping(List list, Visit visit) {
        BeginWalk();
        const auto& items = lists_[list].items;  // nothing is added while walked
        const size_t n = items.size();
        uint64_t passed = 0;  // every creation order below it is behind the walk
        const VisitErased erased = [](Component* c, void* v) { (*static_cast<Visit*>(v))(c); };
        for (size_t i = 0; i < n; ++i) {
            Component* c = items[i];
            if (!c) continue;
            if (wakeFloor_[list] < c->creationOrder_) VisitWaking(list, passed, c->creationOrder_, erased, &visit);
            passed = c->creationOrder_ + 1;
            if (c->live_ && c->started_) visit(c);
        }
        if (wakeFloor_[list] != UINT64_MAX) VisitWaking(list, passed, UINT64_MAX, erased, &visit);
        --walking_;
    }

private:
    struct Ops;  // the lists' upkeep, in ComponentRegistry.cpp
    using VisitErased = void (*)(Component*, void*);
    // Merges the waiting components in when no walk is under way, and counts the walk.
    void BeginWalk();
    // Visits, lowest creation order first, the waiting components of a list that lie between
    // the walk's place and `before`; ones behind the walk wait for the next one.
    void VisitWaking(List list, uint64_t& passed, uint64_t before, VisitErased visit, void* context);
    struct Waking {
        Component* c = nullptr;
        bool visited[kListCount] = {};
    };
    // The lists are on recycled blocks: each battle's world makes its registry anew, and its
    // lists take the storage the last one's gave back.
    struct Entries {
        RecycledFrames::Vector<Component*> items;
        size_t holes = 0;
    };
    RecycledFrames::Vector<Waking> waking_;
    RecycledFrames::Vector<Waking> merging_;  // kept from merge to merge so that it allocates once
    RecycledFrames::Vector<Component*> merged_;  // likewise
    uint64_t wakeFloor_[kListCount] = {UINT64_MAX, UINT64_MAX, UINT64_MAX, UINT64_MAX};
    Entries lists_[kListCount];
    int walking_ = 0;
};

}  // namespace Engine
