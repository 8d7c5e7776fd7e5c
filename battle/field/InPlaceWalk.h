#pragma once
// The walk a kind's manager makes over its list of objects at every step, without copying the
// list each time. The walk reads the list in place; the first change made to the list while the
// walk is under way (an object made or removed by a step) first copies the list as it stood, and
// the walk goes on over that copy. Either way the walk visits the objects the list held when it
// began, in their order, as a walk over a copy taken at the start would. A walk started inside
// another takes a copy of its own at once.
#include <cstddef>
#include <vector>

#include "engine/core/Object.h"

namespace Ovani {

// `copy` stays empty while the outer walk reads `list` in place; `walking` is set during it.
template <class T>
struct InPlaceWalk {
    // Before any change to `list`: while a walk reads it in place, keeps it as it stands for the
    // walk. Once copied, the copy is not empty (a walk changes the list only from a visit, which
    // it makes only to an entry of the list), so an empty copy tells that the walk reads in place.
    template <class List>
    static void BeforeChange(const List& list, List& copy, bool walking) {
        if (walking && copy.empty()) copy.assign(list.begin(), list.end());
    }

    // Calls `visit` with each live object the list held at the start (a null entry is passed by).
    template <class List, class Visit>
    static void Walk(const List& list, List& copy, bool& walking, Visit visit) {
        if (walking) {
            const List nested(list.begin(), list.end());
            for (const auto& ref : nested) {
                if (T* object = ref.get()) visit(*object);
            }
            return;
        }
        walking = true;
        copy.clear();
        // Until a visit changes the list, the list stands as it was and is read in place; from
        // the first change on, the copy (made once, then left alone) is read at the same index.
        const Engine::Ref<T>* items = list.data();
        size_t count = list.size();
        for (size_t i = 0; i < count; ++i) {
            T* object = items[i].get();
            if (!object) continue;
            visit(*object);
            if (!copy.empty() && items != copy.data()) {
                items = copy.data();
                count = copy.size();
            }
        }
        walking = false;
        copy.clear();
    }
};

}  // namespace Ovani
