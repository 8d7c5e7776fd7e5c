#pragma once
// The components of one world, in creation order: one list of all of them and, for each
// per-frame step (FixedUpdate, Update, LateUpdate), one of the components whose class declares
// it, so that a step pass walks only those. A component that goes leaves a hole, closed by
// Compact when no walk is under way. A sleeping component is in none of the step lists; one
// woken while a walk is under way waits in `waking_` and is visited at its place in creation
// order if the walk has not passed it, then put back in the lists when the walk ends.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"

namespace Engine {

class ComponentRegistry {
public:
    enum List { kAll, kFixedUpdaters, kUpdaters, kLateUpdaters, kListCount };

    void Add(Component* c);
    void Remove(Component* c);
    void Sleep(Component* c);
    void Wake(Component* c);
    void Compact();
    size_t liveCount() const;

    // Visits the started live components of a list; ones added meanwhile wait for the next walk.
    template <class Visit>
    void ForEachStepping(List list, Visit visit) {
        ++walking_;
        std::vector<Component*>& items = lists_[list].items;  // may grow while it is walked
        const size_t n = items.size();
        uint64_t reached = 0;
        for (size_t i = 0; i < n; ++i) {
            Component* c = items[i];
            if (!c) continue;
            if (!waking_.empty()) VisitWaking(list, reached, c->creationOrder_, visit);
            reached = c->creationOrder_;
            if (c->live_ && c->started_) visit(c);
        }
        if (!waking_.empty()) VisitWaking(list, reached, UINT64_MAX, visit);
        if (--walking_ == 0 && !waking_.empty()) PutBackWaking();
    }

private:
    // Visits, lowest creation order first, the woken components of a list that lie between
    // the walk's last place and `before`; ones woken behind the walk wait for the next one.
    template <class Visit>
    void VisitWaking(List list, uint64_t reached, uint64_t before, Visit& visit) {
        for (;;) {
            Waking* next = nullptr;
            for (Waking& w : waking_) {
                if (!w.c || w.visited[list] || !InList(w.c, list)) continue;
                const uint64_t order = w.c->creationOrder_;
                if (order < reached) w.visited[list] = true;
                else if (order < before && (!next || order < next->c->creationOrder_)) next = &w;
            }
            if (!next) return;
            next->visited[list] = true;
            Component* c = next->c;
            if (c->live_ && c->started_) visit(c);  // may wake more: `next` is not used after
        }
    }
    static bool InList(const Component* c, List list);
    void Insert(Component* c);
    void PutBackWaking();
    struct Waking {
        Component* c = nullptr;
        bool visited[kListCount] = {};
    };
    std::vector<Waking> waking_;
    struct Entries {
        std::vector<Component*> items;
        size_t holes = 0;
    };
    Entries lists_[kListCount];
    int walking_ = 0;
};

}  // namespace Engine
