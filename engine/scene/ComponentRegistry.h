#pragma once
// The components of one world, in creation order: one list of all of them and, for each
// per-frame step (FixedUpdate, Update, LateUpdate), one of the components whose class declares
// it, so that a step pass walks only those. A component that goes leaves a hole, closed by
// Compact when no walk is under way.
#include <cstddef>
#include <vector>

#include "engine/scene/Component.h"

namespace Engine {

class ComponentRegistry {
public:
    enum List { kAll, kFixedUpdaters, kUpdaters, kLateUpdaters, kListCount };

    void Add(Component* c);
    void Remove(Component* c);
    void Compact();
    size_t liveCount() const;

    // Visits the started live components of a list; ones added meanwhile wait for the next walk.
    template <class Visit>
    void ForEachStepping(List list, Visit visit) {
        ++walking_;
        std::vector<Component*>& items = lists_[list].items;  // may grow while it is walked
        const size_t n = items.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = items[i];
            if (c && c->live_ && c->started_) visit(c);
        }
        --walking_;
    }

private:
    struct Entries {
        std::vector<Component*> items;
        size_t holes = 0;
    };
    Entries lists_[kListCount];
    int walking_ = 0;
};

}  // namespace Engine
