#pragma once
// UI raycasts at a screen point, minimal: UI elements that take part register a screen rectangle
// (and may refine the test); a raycast of all raycasters returns every enabled target under the
// point, topmost first (latest registered, or higher order, on top). The event system's
// presence is a flag of its own, because the game asks "is there an event system" before it asks
// "what is under the finger". One per world.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/MathsGeometry.h"

namespace Engine {

class Object;

struct UiRaycastHit {
    const Object* target = nullptr;  // the element's object, when it has one
    uint64_t handle = 0;
    int order = 0;
};

class UiRaycaster {
public:
    using Handle = uint64_t;
    struct Target {
        const Object* object = nullptr;
        Rect screenRect;
        int order = 0;
        // Optional finer test (e.g. a filter); the rectangle must hold the point as well.
        std::function<bool(Vector2)> filter;
        bool enabled = true;
    };

    static UiRaycaster& Current();

    Handle Register(Target target);
    void Unregister(Handle handle);
    // Missing handles are ignored.
    void SetRect(Handle handle, const Rect& rect);
    void SetEnabled(Handle handle, bool enabled);

    // Whether the current event system exists (the scene's UI root made one).
    bool eventSystemPresent() const { return eventSystemPresent_; }
    void set_eventSystemPresent(bool present) { eventSystemPresent_ = present; }

    // Every enabled target under the point, topmost first. Edges: left/bottom in, right/top out.
    std::vector<UiRaycastHit> RaycastAll(Vector2 screenPoint) const;

private:
    struct Entry {
        Handle handle;
        uint64_t sequence;
        Target target;
    };
    std::vector<Entry> entries_;
    Handle nextHandle_ = 1;
    bool eventSystemPresent_ = true;
};

}  // namespace Engine
