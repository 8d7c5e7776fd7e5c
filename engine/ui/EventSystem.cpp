/*
 * Turns touches or mouse button 0 into press, move and release steps on UI nodes, and finds the
 * graphics under a screen point. Process feeds the three Pointer methods; they refresh the
 * pointer's stored raycast where needed, then run Press, Drag, HandleEnterExit and Release on
 * state kept per pointer id. Those steps read the stored raycast rather than casting again, so the
 * refresh has to come first. The hit test walks each sorting canvas in draw order with one
 * Collector, and RaycastAll reverses the joined list to put the topmost graphic in front.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/World.h"
#include "engine/device/Input.h"
#include "engine/device/UiRaycast.h"
#include "engine/loop/FrameClock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Engine {

namespace {
// What a hit test asks of a component: is it a canvas group, a raycast filter, a graphic, a
// canvas. A class's answers never change, so they are worked out once per class and read back
// after: made for every component of every node a walk passes, the casts were most of its cost.
// Each thread keeps its own table (it is only looked up in, never walked).
struct HitKinds {
    bool group = false;
    bool filter = false;
    bool graphic = false;
    bool canvas = false;
};

HitKinds WorkOutKinds(const Component& c) {
    HitKinds k;
    k.group = dynamic_cast<const CanvasGroup*>(&c) != nullptr;
    k.filter = dynamic_cast<const ICanvasRaycastFilter*>(&c) != nullptr;
    k.graphic = dynamic_cast<const Graphic*>(&c) != nullptr;
    k.canvas = dynamic_cast<const Canvas*>(&c) != nullptr;
    return k;
}

HitKinds KindsOf(const Component& c) {
    // A few classes make up most nodes: a small table by the class's address answers them with
    // one comparison, and the full table behind it holds every class met.
    struct Recent {
        const std::type_info* type = nullptr;
        HitKinds kinds;
    };
    constexpr size_t kRecent = 64;
    thread_local Recent recent[kRecent];
    thread_local std::unordered_map<const std::type_info*, HitKinds> known;
    const std::type_info* type = &typeid(c);
    // The low four address bits are dropped before picking a slot: 0x1450 >> 4 is 325, and 325 %
    // 64 is slot 5. A type at 0x1850 gives 389, also slot 5; the two then overwrite each other,
    // and the address check below keeps either from reading the other's answer.
    Recent& slot = recent[(reinterpret_cast<uintptr_t>(type) >> 4) % kRecent];
    if (slot.type == type) return slot.kinds;
    // try_emplace reports whether the class is new to this thread, so the casts run only on the
    // first meeting. If a class had two type_info objects, it would simply be worked out once for
    // each address.
    auto [it, made] = known.try_emplace(type);
    if (made) it->second = WorkOutKinds(c);
    slot.type = type;
    slot.kinds = it->second;
    return it->second;
}

// Walk leaves out children for which this is true, because their canvas is walked on its own and
// its graphics must not be counted in the enclosing canvas's order. A disabled canvas, or one that
// does not override sorting, stays part of the parent's walk.
bool StartsOwnSorting(const SceneObject& node) {
    for (size_t i = 0; i < node.componentCount(); ++i) {
        Component* c = node.GetComponentAt(i);
        if (!KindsOf(*c).canvas) continue;
        // The node's first canvas decides, as GetComponent<Canvas> would pick it.
        auto* canvas = static_cast<Canvas*>(c);
        return canvas->enabled() && canvas->overrideSorting && !canvas->isRootCanvas();
    }
    return false;
}

// One hit test walks down a canvas once, carrying what Graphic::Raycast would otherwise look up
// through the parents for every graphic: the ray in the parent's space, the parent's rectangle,
// whether a canvas group above lets raycasts through, and the raycast filters above.
struct Collector {
    Vector2 point;
    const Camera* camera;
    Vector3 worldOrigin, worldDirection;
    // Runs on from one canvas to the next: RaycastAll sets it before Start and reads it back
    // afterwards.
    int depth = 0;
    // Used as a stack during the walk: it holds the enabled filters of the current node and of the
    // nodes above it.
    std::vector<const ICanvasRaycastFilter*> filters;
    std::vector<RaycastResult> out;

    Collector(Vector2 p, const Camera* cam) : point(p), camera(cam) {
        // Without a camera the screen point itself serves as world x and y.
        const Ray ray = cam ? cam->ScreenPointToRay({p.x, p.y, 0.0f}) : Ray({p.x, p.y, -100.0f}, Vector3::forward());
        worldOrigin = ray.origin();
        worldDirection = ray.direction();
    }

    // The ray from the parent's space into the node's: undo its position, rotation and scale.
    static void IntoLocal(const Transform& t, const Vector3& localPos, Vector3& o, Vector3& d) {
        // Undoing goes in this order: position, then rotation, then scale. With no rotation,
        // position 4 and scale 2, an origin x of 10 becomes (10 - 4) / 2 = 3. The direction has no
        // position, so only rotation and scale apply to it.
        o = o - localPos;
        const Quaternion q = t.localRotation();
        if (!(q.x == 0 && q.y == 0 && q.z == 0)) {
            const Quaternion inv = Quaternion::Inverse(q);
            o = inv * o;
            d = inv * d;
        }
        const Vector3 s = t.localScale();
        // A zero scale yields 0 instead of infinity or NaN. With a zero z scale the direction
        // loses its z, so Walk finds no plane hit for that node.
        auto div = [](float v, float k) { return k != 0 ? v / k : 0.0f; };
        o = {div(o.x, s.x), div(o.y, s.y), div(o.z, s.z)};
        d = {div(d.x, s.x), div(d.y, s.y), div(d.z, s.z)};
    }

    // Expects the ray in the parent's space; groupsBlock is true when groups above refuse
    // raycasts, the reverse sense of blocksRaycasts. A node's own graphics come before its
    // children, so out fills from bottom to top. The ray is passed by value, which lets each
    // sibling start again from the parent's ray. An inactive node ends its whole branch and adds
    // nothing to depth.
    void Walk(SceneObject& node, Vector3 o, Vector3 d, const Rect& parentRect, bool groupsBlock) {
        if (!node.activeInHierarchy()) return;
        RectTransform* rt = node.rectTransform();
        Transform* t = node.transform();
        const Vector3 localPos = rt ? rt->LocalPositionFor(parentRect) : t->localPosition();
        IntoLocal(*t, localPos, o, d);
        const Rect rect = rt ? rt->RectFor(parentRect) : Rect();

        const size_t filtersBefore = filters.size();
        bool ownGroupsBlock = false, ignoreParents = false;
        // Groups and filters are gathered in a pass of their own, before any graphic is tested, so
        // that a filter placed after a graphic on the same node still applies to it.
        for (size_t i = 0; i < node.componentCount(); ++i) {
            Component* c = node.GetComponentAt(i);
            if (!c->enabled()) continue;
            const HitKinds kinds = KindsOf(*c);
            if (kinds.group) {
                auto* g = static_cast<CanvasGroup*>(c);
                ownGroupsBlock = ownGroupsBlock || !g->blocksRaycasts();
                ignoreParents = ignoreParents || g->ignoreParentGroups;
            } else if (kinds.filter) {
                // The list needs the interface pointer, and a checked cast is what gets from
                // Component to it; the other kinds can use static_cast.
                filters.push_back(dynamic_cast<const ICanvasRaycastFilter*>(c));
            }
        }
        // Ignoring parents lifts only what comes from above. With groupsBlock true, a node whose
        // group blocks raycasts and ignores parents gives false || (false && true) = false, so its
        // branch can be hit again.
        const bool blocked = ownGroupsBlock || (!ignoreParents && groupsBlock);

        Vector2 local;
        // A ray almost parallel to the node's z = 0 plane has no usable crossing point, and
        // dividing by such a small d.z would blow up.
        const bool planeHit = std::fabs(d.z) > 1e-12f;
        if (planeHit) {
            // Solves o.z + k * d.z = 0. For o = (2, 3, -100) and d = (0, 0, 1), k is 100 and the
            // local point is (2, 3).
            const float k = -o.z / d.z;
            local = {o.x + d.x * k, o.y + d.y * k};
        }
        for (size_t i = 0; i < node.componentCount(); ++i) {
            Component* c = node.GetComponentAt(i);
            if (!KindsOf(*c).graphic) continue;
            auto* g = static_cast<Graphic*>(c);
            if (!g->enabled()) continue;
            // Counted before the target, group and rectangle checks, so depth is the place among
            // all enabled graphics walked. If the second of three is no raycast target, the others
            // still get 1 and 3.
            ++depth;
            if (!g->raycastTarget || blocked || !rt) continue;
            if (!planeHit || !rect.Contains(local)) continue;
            bool valid = true;
            // All filters must accept, and once one refuses the rest are not called. They are
            // given the screen point and camera, since each works in its own node's space.
            for (const ICanvasRaycastFilter* f : filters) valid = valid && f->IsRaycastLocationValid(point, camera);
            if (!valid) continue;
            RaycastResult r;
            r.gameObject = &node;
            r.graphic = g;
            r.eventCamera = camera;
            r.depth = depth;
            r.screenPosition = point;
            out.push_back(r);
        }
        for (size_t i = 0; i < node.childCount(); ++i) {
            SceneObject& child = *node.GetChild(i);
            if (!StartsOwnSorting(child)) Walk(child, o, d, rect, blocked);
        }
        // Drops the filters this node added, so they do not reach its siblings.
        filters.resize(filtersBefore);
    }

    // A sorting canvas that is not a root starts with what lies above it.
    void Start(SceneObject& canvasNode) {
        // A nested canvas is entered in the middle of the tree, so the state Walk normally carries
        // down has to be rebuilt from the parents first.
        SceneObject* parent = canvasNode.parent();
        if (!parent) {
            Walk(canvasNode, worldOrigin, worldDirection, Rect(), false);
            return;
        }
        for (SceneObject* o = parent; o; o = o->parent()) {
            for (size_t i = 0; i < o->componentCount(); ++i) {
                Component* c = o->GetComponentAt(i);
                if (!c->enabled()) continue;
                const HitKinds kinds = KindsOf(*c);
                // Groups are passed over here because EffectiveGroupState below answers for them.
                if (!kinds.group && kinds.filter) filters.push_back(dynamic_cast<const ICanvasRaycastFilter*>(c));
            }
        }
        const RectTransform* prt = parent->rectTransform();
        const Transform* pt = parent->transform();
        Walk(canvasNode, pt->InverseTransformPoint(worldOrigin), pt->InverseTransformVector(worldDirection),
             prt ? prt->rect() : Rect(), !EffectiveGroupState(*parent).blocksRaycasts);
        filters.clear();
    }
};
}  // namespace

EventSystem::EventSystem(World& world) : world_(world) {
    world.Get<InputState>();  // its input phase first: the events read this frame's state
    auto& raycaster = world.Get<UiRaycaster>();
    raycaster.set_eventSystemPresent(true);
    // Code that asks the device-level raycaster "is the finger on the UI" sees the canvases too:
    // one target over everything, refined by this event system's own hit test.
    UiRaycaster::Target everything;
    everything.screenRect = Rect(-1e7f, -1e7f, 2e7f, 2e7f);
    // The lambda holds this, so the target must be unregistered before the event system goes away.
    // Each query is a full hit test over all sorting canvases.
    everything.filter = [this](Vector2 p) { return !RaycastAll(p).empty(); };
    raycasterHandle_ = raycaster.Register(std::move(everything));
    handler_ = world.Get<PlayerLoop>().AddHandler(LoopPhase::Input, [this] { Process(); });
}

// Both registrations call back into this object, so both are removed here. The loop or raycaster
// may already be gone, hence the null checks.
EventSystem::~EventSystem() {
    if (auto* loop = world_.Find<PlayerLoop>()) loop->RemoveHandler(handler_);
    if (auto* raycaster = world_.Find<UiRaycaster>()) raycaster->Unregister(raycasterHandle_);
}

EventSystem& EventSystem::current() { return World::Current().Get<EventSystem>(); }

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 point) const {
    std::vector<RaycastResult> out;
    int depth = 0;
    for (Canvas* c : Canvas::SortingCanvasesInDrawOrder()) {
        Collector collector(point, c->eventCamera());
        collector.depth = depth;
        collector.Start(*c->sceneObject());
        // Carrying depth over keeps it comparable between canvases: two graphics in the first get
        // 1 and 2, the next canvas starts at 3, and the reversal gives 3, 2, 1.
        depth = collector.depth;
        out.insert(out.end(), collector.out.begin(), collector.out.end());
    }
    std::reverse(out.begin(), out.end());
    return out;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    // An id with no entry is over nothing; touch entries are erased on release. For a known id the
    // hit test is made afresh at the stored position.
    if (it == pointers_.end()) return false;
    return !RaycastAll(it->second.data.position).empty();
}

void EventSystem::SetSelectedGameObject(SceneObject* node, PointerEventData* e) {
    if (selected_.get() == node) return;
    // The old node is told before selected_ changes and the new one after, so each handler sees
    // itself as the current selection. Selecting the same node again sends nothing, and null only
    // deselects.
    if (SceneObject* old = selected_.get()) ExecuteEvents::Execute<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(e); });
    selected_ = node;
    if (node) ExecuteEvents::Execute<ISelectHandler>(node, [&](ISelectHandler& h) { h.OnSelect(e); });
}

// The result points into the map, so it stays valid while other pointers come and go, but not
// after this id's release if it is a touch.
const PointerEventData* EventSystem::pointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second.data;
}

EventSystem::Pointer& EventSystem::Get(int pointerId, Vector2 position) {
    auto [it, made] = pointers_.try_emplace(pointerId);
    if (made) {
        it->second.data.pointerId = pointerId;
        // Seeding the position makes the first delta zero instead of a jump to wherever the finger
        // landed.
        it->second.data.position = position;
    }
    return it->second;
}

void EventSystem::UpdateRaycast(Pointer& p, Vector2 position) {
    // Must be taken before the position is overwritten on the next line.
    p.data.delta = position - p.data.position;
    p.data.position = position;
    const auto hits = RaycastAll(position);
    p.data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    p.data.pointerCurrentRaycast.screenPosition = position;
}

// Hover covers the whole parent chain, not just the hit node. Moving from C in A > B > C to D in A
// > D sends exit to B and C, leaves A alone and enters D. A null newEnter exits everything.
void EventSystem::HandleEnterExit(PointerEventData& e, SceneObject* newEnter) {
    // Exit the old chain up to the common ancestor, enter the new one.
    std::vector<SceneObject*> newChain;
    for (SceneObject* o = newEnter; o; o = o->parent()) newChain.push_back(o);
    std::vector<Ref<SceneObject>> keep;
    for (auto& h : e.hovered) {
        SceneObject* o = h.get();
        if (!o) continue;
        if (std::find(newChain.begin(), newChain.end(), o) == newChain.end()) {
            ExecuteEvents::Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& x) { x.OnPointerExit(e); });
        } else {
            keep.push_back(h);
        }
    }
    // newChain runs from the node to the root, so walking it backwards enters outer nodes before
    // inner ones.
    for (auto it = newChain.rbegin(); it != newChain.rend(); ++it) {
        SceneObject* o = *it;
        const bool already = std::any_of(keep.begin(), keep.end(), [o](const Ref<SceneObject>& r) { return r.get() == o; });
        if (already) continue;
        keep.push_back(o);
        ExecuteEvents::Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& x) { x.OnPointerEnter(e); });
    }
    // Stored only after the events, so during enter and exit calls the handlers still see the
    // previous hovered list and pointerEnter.
    e.hovered = std::move(keep);
    e.pointerEnter = newEnter;
}

// Relies on a fresh pointerCurrentRaycast. Over empty space the node is null: hovered nodes are
// exited, the selection is cleared and no handler is found.
void EventSystem::Press(Pointer& p) {
    PointerEventData& e = p.data;
    p.pressed = true;
    e.Reset();
    e.eligibleForClick = true;
    e.delta = Vector2::zero();
    e.dragging = false;
    e.useDragThreshold = true;
    e.pressPosition = e.position;
    e.pointerPressRaycast = e.pointerCurrentRaycast;
    SceneObject* over = e.pointerCurrentRaycast.gameObject.get();
    HandleEnterExit(e, over);

    // Selection follows the press: the nearest selectable handler, or none.
    SetSelectedGameObject(ExecuteEvents::GetEventHandler<ISelectHandler>(over), &e);

    SceneObject* pressed =
        ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    // With nobody handling the down, the nearest click handler becomes the pressed node, so a node
    // that handles only clicks can still get one on release.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    const float now = static_cast<float>(world_.Get<FrameClock>().unscaledTime());
    if (pressed && pressed == e.pointerPress.get() && now - e.clickTime < 0.3f) {
        ++e.clickCount;
    } else {
        e.clickCount = 1;
    }
    e.clickTime = now;
    e.pointerPress = pressed;
    e.rawPointerPress = over;
    // The drag target is fixed at press time. Begin, drag and end all go to this one node, so a
    // begin or end handler on a different node is not called.
    e.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
    if (SceneObject* d = e.pointerDrag.get())
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(d, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
}

void EventSystem::Drag(Pointer& p) {
    PointerEventData& e = p.data;
    SceneObject* drag = e.pointerDrag.get();
    if (!drag) return;
    if (!e.dragging) {
        const float dist = (e.pressPosition - e.position).magnitude();
        // With the default of 10, a press at (100, 100) moved to (105, 105) is about 7.1 away and
        // waits; at (106, 108) it is exactly 10 and begins.
        if (e.useDragThreshold && dist < static_cast<float>(pixelDragThreshold)) return;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        e.dragging = true;
    }
    // A drag may begin without movement, but OnDrag is sent only for a real move.
    if (e.delta.sqrMagnitude() == 0.0f) return;
    if (SceneObject* pressed = e.pointerPress.get(); pressed && pressed != drag) {
        ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        e.eligibleForClick = false;
        // Clearing this keeps Release from sending a second up. When the pressed node is also the
        // drag node, none of this runs and a click remains possible.
        e.pointerPress = nullptr;
        e.rawPointerPress = nullptr;
    }
    ExecuteEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(e); });
}

// The order is up, click, end drag, then exit, and the press state is cleared only after the
// handlers that read it.
void EventSystem::Release(Pointer& p, bool exitAfter) {
    PointerEventData& e = p.data;
    p.pressed = false;
    SceneObject* over = e.pointerCurrentRaycast.gameObject.get();
    if (SceneObject* pressed = e.pointerPress.get()) {
        ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        SceneObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
        // The nearest click handler under the pointer must be the pressed node itself. If a child
        // took the down and only its parent handles clicks, the two differ and no click is sent.
        if (e.eligibleForClick && clickHandler == pressed)
            ExecuteEvents::Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    }
    if (SceneObject* drag = e.pointerDrag.get(); drag && e.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    e.eligibleForClick = false;
    e.dragging = false;
    e.pointerPress = nullptr;
    e.rawPointerPress = nullptr;
    e.pointerDrag = nullptr;
    if (exitAfter) HandleEnterExit(e, nullptr);
}

void EventSystem::PointerPress(int pointerId, Vector2 position) {
    Pointer& p = Get(pointerId, position);
    // A second press with no release between them finishes the first one, using its last known
    // raycast. Hover is kept, since Press moves it to the new node.
    if (p.pressed) Release(p, false);
    UpdateRaycast(p, position);
    Press(p);
}

void EventSystem::PointerMove(int pointerId, Vector2 position) {
    Pointer& p = Get(pointerId, position);
    if (p.pressed && position.x == p.data.position.x && position.y == p.data.position.y) {
        // Held still: no enter, exit or drag move asks what is under it (the release looks
        // again), but a drag without a threshold may begin.
        p.data.delta = Vector2::zero();
        Drag(p);
        return;
    }
    UpdateRaycast(p, position);
    if (!p.pressed) {
        HandleEnterExit(p.data, p.data.pointerCurrentRaycast.gameObject.get());
        return;
    }
    if (p.data.delta.sqrMagnitude() > 0.0f) HandleEnterExit(p.data, p.data.pointerCurrentRaycast.gameObject.get());
    Drag(p);
}

void EventSystem::PointerRelease(int pointerId, Vector2 position) {
    Pointer& p = Get(pointerId, position);
    UpdateRaycast(p, position);
    if (p.pressed) {
        // Delivers the last stretch of movement before the drag ends, for a pointer that moved and
        // lifted in the same frame.
        if (p.data.delta.sqrMagnitude() > 0.0f) Drag(p);
        // A lifted touch is no longer over anything and exits its nodes; the mouse uses a negative
        // id, so it keeps its hover and its entry.
        Release(p, pointerId >= 0);
    }
    if (pointerId >= 0) pointers_.erase(pointerId);
}

void EventSystem::Process() {
    if (!enabled) return;
    const InputState& in = world_.Get<InputState>();
    const auto& touches = in.touches();
    // Idle frames leave here, before the forced canvas update and any hit test.
    if (touches.empty() && !in.GetMouseButtonDown(0) && !in.GetMouseButtonUp(0) && !mouseWasHeld_ && pointers_.empty())
        return;
    Canvas::ForceUpdateCanvases();
    if (!touches.empty()) {
        for (const Touch& t : touches) {
            switch (t.phase) {
                case TouchPhase::Began:
                    PointerPress(t.fingerId, t.position);
                    break;
                case TouchPhase::Moved:
                case TouchPhase::Stationary:
                    PointerMove(t.fingerId, t.position);
                    break;
                case TouchPhase::Ended:
                case TouchPhase::Canceled:
                    PointerRelease(t.fingerId, t.position);
                    break;
            }
        }
        // While there are touches the mouse is not read.
        return;
    }
    if (!in.mousePresent()) return;
    const Vector3 m = in.mousePosition();
    const Vector2 pos(m.x, m.y);
    constexpr int kMouse = -1;
    if (in.GetMouseButtonDown(0)) PointerPress(kMouse, pos);
    // Runs between down and up, so a drag gets its move before the release. mouseWasHeld_ lets the
    // frame in which the button goes up still deliver one.
    if (in.GetMouseButton(0) || mouseWasHeld_) PointerMove(kMouse, pos);
    if (in.GetMouseButtonUp(0)) PointerRelease(kMouse, pos);
    mouseWasHeld_ = in.GetMouseButton(0);
}

}  // namespace Engine
