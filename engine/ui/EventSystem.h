#pragma once
// Pointer events for the UI. Once per frame, in the loop's input phase, the event system turns
// the frame's touches (or mouse button 0 when there are none) into events on canvas nodes:
// - the raycast takes every graphic under the point, topmost first in draw order (canvases by
//   mode and sorting order, then depth-first child order), refused by canvas groups that do not
//   block raycasts and by raycast filters such as masks;
// - an event goes to the nearest node up from the hit one that handles it (bubbling);
// - press: down; release: up, then click only if released over the pressed handler; a handler of
//   drags is told of a potential drag on press, begins once the pointer has moved the drag
//   threshold, gets each move, and ends on release. A drag that begins elsewhere than the
//   pressed handler cancels the click (the pressed handler gets its up at once).
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/loop/PlayerLoop.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

class Camera;
class Graphic;
class World;

struct RaycastResult {
    Ref<SceneObject> gameObject;
    Ref<Graphic> graphic;
    const Camera* eventCamera = nullptr;
    int depth = 0;  // draw index: higher is drawn later, on top
    Vector2 screenPosition;
    bool isValid() const { return gameObject.get() != nullptr; }
};

class PointerEventData {
public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };
    int pointerId = 0;
    InputButton button = InputButton::Left;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    // Nodes are held weakly: a node destroyed during a press reads null.
    Ref<SceneObject> pointerEnter;
    Ref<SceneObject> pointerPress;
    Ref<SceneObject> rawPointerPress;
    Ref<SceneObject> pointerDrag;
    std::vector<Ref<SceneObject>> hovered;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0;
    const Camera* pressEventCamera() const { return pointerPressRaycast.eventCamera; }
    const Camera* enterEventCamera() const { return pointerCurrentRaycast.eventCamera; }
    bool used() const { return used_; }
    void Use() { used_ = true; }
    void Reset() { used_ = false; }

private:
    bool used_ = false;
};

class IEventSystemHandler {
public:
    virtual ~IEventSystemHandler() = default;
};
class IPointerEnterHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class ISelectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnSelect(PointerEventData* e) = 0;
};
class IDeselectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDeselect(PointerEventData* e) = 0;
};

struct ExecuteEvents {
    // The handlers of kind I on this node: enabled components of an active node.
    template <class I>
    static std::vector<I*> Handlers(SceneObject* node) {
        std::vector<I*> out;
        if (!node || !node->activeInHierarchy()) return out;
        for (size_t i = 0; i < node->componentCount(); ++i) {
            Component* c = node->GetComponentAt(i);
            if (!c->isActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<I*>(c)) out.push_back(h);
        }
        return out;
    }
    template <class I>
    static bool CanHandle(SceneObject* node) {
        return !Handlers<I>(node).empty();
    }
    // The nearest node from this one up that handles I, or nullptr.
    template <class I>
    static SceneObject* GetEventHandler(SceneObject* node) {
        for (SceneObject* o = node; o; o = o->parent()) {
            if (CanHandle<I>(o)) return o;
        }
        return nullptr;
    }
    // Calls fn on every handler of the node; true when there was one.
    template <class I, class F>
    static bool Execute(SceneObject* node, F&& fn) {
        bool any = false;
        for (I* h : Handlers<I>(node)) {
            any = true;
            RunLogged([&] { fn(*h); }, "UI event");
        }
        return any;
    }
    // Executes on the nearest handler up from node; returns it.
    template <class I, class F>
    static SceneObject* ExecuteHierarchy(SceneObject* node, F&& fn) {
        SceneObject* target = GetEventHandler<I>(node);
        if (target) Execute<I>(target, fn);
        return target;
    }
};

class EventSystem {
public:
    explicit EventSystem(World& world);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The current world's event system (made on first use).
    static EventSystem& current();

    bool enabled = true;
    int pixelDragThreshold = 10;

    // Every graphic under the screen point, topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
    // Whether a UI graphic is under the pointer (the touch or mouse of this frame).
    bool IsPointerOverGameObject(int pointerId = -1) const;

    SceneObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(SceneObject* node, PointerEventData* e = nullptr);

    // One frame of pointer input; the loop's input phase calls it after the input state.
    void Process();
    // Pointer events from a driver of its own (or a test), bypassing the input state.
    void PointerPress(int pointerId, Vector2 position);
    void PointerMove(int pointerId, Vector2 position);
    void PointerRelease(int pointerId, Vector2 position);

    const PointerEventData* pointer(int pointerId) const;

private:
    struct Pointer {
        PointerEventData data;
        bool pressed = false;
    };
    Pointer& Get(int pointerId, Vector2 position);
    void UpdateRaycast(Pointer& p, Vector2 position);
    void HandleEnterExit(PointerEventData& e, SceneObject* newEnter);
    void Press(Pointer& p);
    void Drag(Pointer& p);
    void Release(Pointer& p, bool exitAfter);

    World& world_;
    PlayerLoop::HandlerId handler_ = 0;
    uint64_t raycasterHandle_ = 0;
    std::map<int, Pointer> pointers_;
    Ref<SceneObject> selected_;
    bool mouseWasHeld_ = false;
};

}  // namespace Engine
