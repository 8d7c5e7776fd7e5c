#pragma once
// An enemy's own copies of its formation slot's lists (attacks, children, obstacles), on recycled
// storage: the enemies a pool makes for a later battle copy their slots' lists as the last
// battle's did, and take the blocks those gave back instead of new ones from the heap; a pooled
// enemy keeps its lists' storage from one life to the next.
#include <optional>
#include <vector>

#include "engine/core/RecycledFrames.h"

namespace Ovani::Battle {

template <class T>
using SlotList = std::optional<Engine::RecycledFrames::Vector<T>>;

// `list` becomes a copy of `from`, on the storage it already holds.
template <class T>
void CopySlotList(SlotList<T>& list, const std::vector<T>& from) {
    if (!list) list.emplace();
    list->assign(from.begin(), from.end());
}

// The same for a slot's optional list: none gives none.
template <class T>
void CopySlotList(SlotList<T>& list, const std::optional<std::vector<T>>& from) {
    if (!from) {
        list.reset();
        return;
    }
    CopySlotList(list, *from);
}

// `list` holds nothing of its last life, on the storage it held.
template <class T>
void ClearSlotList(SlotList<T>& list) {
    if (list) list->clear();
}

}  // namespace Ovani::Battle
