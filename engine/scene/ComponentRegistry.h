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

#include "engine/scene/Component.h"

namespace Engine {

class ComponentRegistry {
public:
    enum List { kAll, kFixedUpdaters, kUpdaters, kLateUpdaters, kListCount };
    using Visit = void (*)(Component*);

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
    // wait for the next walk.
    void ForEachStepping(List list, Visit visit);

private:
    struct Ops;  // the walk's and the lists' upkeep, in ComponentRegistry.cpp
    struct Waking {
        Component* c = nullptr;
        bool visited[kListCount] = {};
    };
    struct Entries {
        std::vector<Component*> items;
        size_t holes = 0;
    };
    std::vector<Waking> waking_;
    std::vector<Waking> merging_;        // kept from merge to merge so that it allocates once
    std::vector<Component*> merged_;     // likewise
    uint64_t wakeFloor_[kListCount] = {UINT64_MAX, UINT64_MAX, UINT64_MAX, UINT64_MAX};
    Entries lists_[kListCount];
    int walking_ = 0;
};

}  // namespace Engine
