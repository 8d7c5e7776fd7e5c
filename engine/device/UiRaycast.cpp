/*
 * Keeps a list of screen rectangles and answers which of them lie under a point. Register hands
 * out the handle by which a target is later moved, switched or removed, and RaycastAll reads the
 * list without changing it.
 */
#include "engine/device/UiRaycast.h"

#include <algorithm>

#include "engine/core/World.h"

namespace Engine {

UiRaycaster& UiRaycaster::Current() { return World::Current().Get<UiRaycaster>(); }

UiRaycaster::Handle UiRaycaster::Register(Target target) {
    // Handles grow by one and are not reused, so a stale one matches nothing. The same number
    // serves as the sequence that breaks ties.
    const Handle handle = nextHandle_++;
    entries_.push_back(Entry{handle, handle, std::move(target)});
    return handle;
}

void UiRaycaster::Unregister(Handle handle) {
    std::erase_if(entries_, [handle](const Entry& e) { return e.handle == handle; });
}

void UiRaycaster::SetRect(Handle handle, const Rect& rect) {
    for (Entry& e : entries_) {
        if (e.handle == handle) e.target.screenRect = rect;
    }
}

void UiRaycaster::SetEnabled(Handle handle, bool enabled) {
    for (Entry& e : entries_) {
        if (e.handle == handle) e.target.enabled = enabled;
    }
}

std::vector<UiRaycastHit> UiRaycaster::RaycastAll(Vector2 screenPoint) const {
    std::vector<const Entry*> hits;
    for (const Entry& e : entries_) {
        if (!e.target.enabled || !e.target.screenRect.Contains(screenPoint)) continue;
        // The filter runs just for points inside the rectangle.
        if (e.target.filter && !e.target.filter(screenPoint)) continue;
        hits.push_back(&e);
    }
    // Orders 0, 5, 5 registered as 1, 2, 3 come out as 3, 2, 1.
    std::stable_sort(hits.begin(), hits.end(), [](const Entry* a, const Entry* b) {
        if (a->target.order != b->target.order) return a->target.order > b->target.order;
        return a->sequence > b->sequence;
    });
    std::vector<UiRaycastHit> out;
    out.reserve(hits.size());
    for (const Entry* e : hits) out.push_back(UiRaycastHit{e->target.object, e->handle, e->target.order});
    return out;
}

}  // namespace Engine
