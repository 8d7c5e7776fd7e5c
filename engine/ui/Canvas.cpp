/*
 * Places root canvases over the screen or in front of a camera, and answers questions about scale,
 * draw order, inherited group state and the mapping from screen to rectangle. A canvas joins the
 * world's shared CanvasPass when enabled and leaves it when disabled; the pass's LateUpdate
 * handler walks that list. Each root takes its scale from its scaler, then gets its rectangle, and
 * after all roots are placed the queue lays out what changed. A canvas counts as a root while no
 * enabled canvas stands above it.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/device/Screen.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/math/Mathf.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Layout.h"

namespace Engine {

namespace {
// Brings every canvas up to date once a frame, after LateUpdate (where scroll views move their
// content), so that hit tests of the next input phase and the render phase see this frame's
// layout: each root canvas over the screen, then what changed since the last frame.
class CanvasPass {
public:
    explicit CanvasPass(World& world) : queue(world.Get<LayoutQueue>()), world_(world) {
        world.Get<SceneManager>();  // its passes first: the layout follows LateUpdate
        handler_ = world.Get<PlayerLoop>().AddHandler(LoopPhase::LateUpdate, [] { Canvas::ForceUpdateCanvases(); });
    }
    // Live canvases in the order they were enabled: the per-frame passes walk these instead of
    // every component of every loaded scene.
    std::vector<Ref<Canvas>> canvases;
    LayoutQueue& queue;
    std::vector<Canvas*> Live() {
        // Dead references go first, because the loop below calls through each one without a null
        // test.
        Prune();
        std::vector<Canvas*> out;
        out.reserve(canvases.size());
        for (const auto& c : canvases)
            if (c->isActiveAndEnabled()) out.push_back(c.get());
        return out;
    }
    void Prune() {
        std::erase_if(canvases, [](const Ref<Canvas>& c) { return !c; });
    }
    // Whether a node is laid out at all: under a live root canvas (the topmost enabled canvas
    // above it, itself included).
    bool UnderLiveRoot(const SceneObject& node) const {
        const Canvas* top = nullptr;
        for (const SceneObject* o = &node; o; o = o->parent()) {
            // There is no break here: each enabled canvas further up replaces the last one, so the
            // topmost remains.
            if (auto* c = o->GetComponent<Canvas>(); c && c->enabled()) top = c;
        }
        if (!top || !top->isActiveAndEnabled()) return false;
        return std::any_of(canvases.begin(), canvases.end(), [top](const Ref<Canvas>& c) { return c.get() == top; });
    }
    ~CanvasPass() {
        // Looked up again and tested, since the loop may already be gone from the world.
        if (auto* loop = world_.Find<PlayerLoop>()) loop->RemoveHandler(handler_);
    }

private:
    World& world_;
    PlayerLoop::HandlerId handler_ = 0;
};
}  // namespace

// The look-ups of the per-frame pass go through the remembered casts: each frame asks, for every
// root canvas, about every object above it.
bool Canvas::isRootCanvas() const {
    for (SceneObject* p = sceneObject()->parent(); p; p = p->parent()) {
        // A disabled canvas above does not count, so disabling a parent canvas can turn a nested
        // one into a root.
        if (auto* c = p->GetComponent<Canvas>(); c && c->enabled()) return false;
    }
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (SceneObject* p = sceneObject()->parent(); p; p = p->parent()) {
        if (auto* c = p->GetComponent<Canvas>(); c && c->enabled()) root = c;
    }
    return root;
}

Camera* Canvas::eventCamera() const {
    const Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
    // A nested canvas follows its root's mode and camera, not its own. Null tells the
    // RectTransformUtility methods that screen pixels and world units are the same.
    if (root->renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    return root->worldCamera.get();
}

void Canvas::OnEnable() {
    World& world = World::Current();
    auto& pass = world.Get<CanvasPass>();
    // Keeps each canvas in the list once; a second entry would have it returned twice by the
    // draw-order lists.
    if (std::none_of(pass.canvases.begin(), pass.canvases.end(), [this](const Ref<Canvas>& c) { return c.get() == this; }))
        pass.canvases.push_back(this);
    world.Get<EventSystem>();
    // Laid out whole at the next pass: nothing under it was laid out while it was away.
    if (RectTransform* rt = sceneObject()->rectTransform()) rt->NotifyLayout(LayoutChange::Layout);
}

void Canvas::OnDisable() {
    World* world = World::CurrentOrNull();  // none while a world is torn down
    if (auto* pass = world ? world->Find<CanvasPass>() : nullptr)
        std::erase_if(pass->canvases, [this](const Ref<Canvas>& c) { return !c || c.get() == this; });
    // A canvas nested in this one may be a root now.
    if (RectTransform* rt = sceneObject()->rectTransform()) rt->NotifyLayout(LayoutChange::Layout);
}

void Canvas::UpdateLayout() {
    if (!isRootCanvas()) return;
    World::Current().Get<CanvasPass>();
    // Must come before the sizing below, which divides by the scale factor set here.
    if (auto* scaler = sceneObject()->GetComponent<CanvasScaler>(); scaler && scaler->enabled()) scaler->Apply();
    RectTransform* rt = sceneObject()->rectTransform();
    if (!rt || renderMode == RenderMode::WorldSpace) return;
    const ScreenState& screen = World::Current().Get<ScreenState>();
    // Camera mode without a camera falls back to covering the screen like an overlay.
    Camera* cam = renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.get() : nullptr;
    const float w = cam ? static_cast<float>(cam->pixelWidth()) : static_cast<float>(screen.width());
    const float h = cam ? static_cast<float>(cam->pixelHeight()) : static_cast<float>(screen.height());
    rt->set_anchorMin({0.5f, 0.5f});
    rt->set_anchorMax({0.5f, 0.5f});
    rt->set_pivot({0.5f, 0.5f});
    // A 1920x1080 screen at scale 2 gives a 960x540 rectangle, which the local scale of 2 set
    // below for overlays brings back to 1920x1080.
    rt->set_sizeDelta({w / scaleFactor_, h / scaleFactor_});
    if (!cam) {
        rt->set_localRotation(Quaternion::identity());
        rt->set_anchoredPosition3D({w / 2.0f, h / 2.0f, 0.0f});
        rt->set_localScale({scaleFactor_, scaleFactor_, scaleFactor_});
        return;
    }
    // In front of the camera, filling its view at the plane distance.
    const Transform* ct = cam->transform();
    // The height seen at the plane distance. An orthographic view has the same height at any
    // distance; a 90 degree field of view at distance 10 sees 2 * 10 * tan(45°) = 20 units.
    const float worldHeight = cam->orthographic
                                  ? 2.0f * cam->orthographicSize
                                  : 2.0f * planeDistance * std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad);
    // World units per pixel. An orthographic size of 5 over 1000 pixels gives 0.01; at scale 2 the
    // rectangle is 500 high and scaled by 0.02, which fills the 10 units.
    const float unit = worldHeight / h;
    rt->set_rotation(ct->rotation());
    rt->set_position(ct->position() + ct->forward() * planeDistance);
    rt->set_localScale({unit * scaleFactor_, unit * scaleFactor_, unit * scaleFactor_});
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
    std::vector<Canvas*> roots;
    for (Canvas* c : World::Current().Get<CanvasPass>().Live()) {
        if (c->isRootCanvas()) roots.push_back(c);
    }
    auto key = [](const Canvas* c) {
        // Camera canvases draw under overlays; then by sorting order.
        return std::pair<int, int>(c->renderMode == RenderMode::ScreenSpaceOverlay ? 1 : 0, c->sortingOrder);
    };
    // The sort is stable, so roots with equal keys keep the order in which they were enabled.
    std::stable_sort(roots.begin(), roots.end(), [&](const Canvas* a, const Canvas* b) { return key(a) < key(b); });
    return roots;
}

std::vector<Canvas*> Canvas::SortingCanvasesInDrawOrder() {
    std::vector<Canvas*> list;
    for (Canvas* c : World::Current().Get<CanvasPass>().Live()) {
        if (c->isSortingRoot()) list.push_back(c);
    }
    auto key = [](Canvas* c) {
        const Canvas* root = c->rootCanvas();
        // Overlay or not is decided by the root, whose mode governs the canvases nested in it; the
        // sorting order is the canvas's own.
        return std::pair<int, int>(root->renderMode == RenderMode::ScreenSpaceOverlay ? 1 : 0,
                                   c->sortingOrder);
    };
    std::stable_sort(list.begin(), list.end(), [&](Canvas* a, Canvas* b) { return key(a) < key(b); });
    return list;
}

void Canvas::ForceUpdateCanvases() {
    CanvasPass& pass = World::Current().Get<CanvasPass>();
    pass.Prune();
    // Placing a root writes only what differs (a new screen size, scale or camera), and what it
    // writes joins the queue.
    for (const Ref<Canvas>& ref : pass.canvases) {
        Canvas* c = ref.get();
        if (c->isActiveAndEnabled() && c->isRootCanvas()) c->UpdateLayout();
    }
    // Runs after the placing, so that changes made by it are laid out in the same pass. The
    // predicate tells the queue which nodes are under a live root.
    pass.queue.LayOut([&pass](const SceneObject& root) { return pass.UnderLiveRoot(root); });
}

void Canvas::ForceRebuildAllCanvases() {
    CanvasPass& pass = World::Current().Get<CanvasPass>();
    for (Canvas* c : RootCanvasesInDrawOrder()) {
        c->UpdateLayout();
        RebuildLayouts(*c->sceneObject());
    }
    // The trees were just laid out in full, so the changes still queued, among them those from
    // UpdateLayout, need no second pass.
    pass.queue.Clear();
}

// ---- CanvasScaler ----

float CanvasScaler::ScaleFor(Vector2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    // A zero size would divide by zero or have no finite logarithm below.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
        return 1.0f;
    const float rw = screen.x / referenceResolution.x;
    const float rh = screen.y / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            // With a reference of 800x600 and a screen of 1600x900 the ratios are 2 and 1.5.
            // Taking 1.5 makes the canvas about 1067x600, so neither side falls below the
            // reference.
            return std::min(rw, rh);
        case ScreenMatchMode::Shrink:
            // The same screen gives 2 here and a canvas of 800x450, so neither side exceeds the
            // reference.
            return std::max(rw, rh);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            const float logW = std::log2(rw);
            const float logH = std::log2(rh);
            // Blending logarithms lets doubling and halving cancel out: ratios 2 and 0.5 with m =
            // 0.5 give 1, where a plain average would give 1.25.
            return std::pow(2.0f, logW + (logH - logW) * m);
        }
    }
}

void CanvasScaler::Apply() {
    SceneObject* owner = sceneObject();
    auto* canvas = owner ? owner->GetComponent<Canvas>() : nullptr;
    if (!canvas) return;
    const ScreenState& screen = World::Current().Get<ScreenState>();
    Vector2 size(static_cast<float>(screen.width()), static_cast<float>(screen.height()));
    // Must pick the same size as UpdateLayout, or the scale and the rectangle would be worked out
    // for different areas.
    if (canvas->renderMode == RenderMode::ScreenSpaceCamera && canvas->worldCamera)
        size = {static_cast<float>(canvas->worldCamera->pixelWidth()), static_cast<float>(canvas->worldCamera->pixelHeight())};
    canvas->set_scaleFactor(ScaleFor(size));
}

// ---- CanvasGroup ----

void CanvasGroup::set_alpha(float value) {
    // Counts every write, even one that leaves the value unchanged.
    ++alphaWrites;
    alpha_ = std::clamp(value, 0.0f, 1.0f);
}
void CanvasGroup::set_interactable(bool value) {
    ++interactableWrites;
    interactable_ = value;
}
void CanvasGroup::set_blocksRaycasts(bool value) {
    ++blocksRaycastsWrites;
    blocksRaycasts_ = value;
}
std::unique_ptr<Component> CanvasGroup::Clone(CloneContext& ctx) const {
    auto copy = ctx.Copy(*this);
    // The copy keeps the values but starts with no writes of its own.
    copy->alphaWrites = copy->interactableWrites = copy->blocksRaycastsWrites = 0;
    return copy;
}

GroupState EffectiveGroupState(const SceneObject& node) {
    GroupState s;
    for (const SceneObject* o = &node; o; o = o->parent()) {
        bool stop = false;
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            s.alpha *= g->alpha();
            s.interactable = s.interactable && g->interactable();
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts();
            // Only noted here, so that all enabled groups on this object still count, whatever
            // their order. Alphas multiply: 0.5 inside 0.5 contributes 0.25.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return s;
}

// ---- RectTransformUtility ----

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector3& worldPoint) {
    // Without a camera the ray starts at the pixel's own x and y, 100 units in front of z = 0, and
    // runs straight forward.
    Ray ray = camera ? camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0.0f})
                     : Ray({screenPoint.x, screenPoint.y, -100.0f}, Vector3::forward());
    const Vector3 normal = rect.rotation() * Vector3::back();
    const Vector3 origin = rect.position();
    const float denom = Vector3::Dot(ray.direction(), normal);
    // The ray runs along the plane, so there is no single hit point and the division below would
    // blow up.
    if (std::fabs(denom) < 1e-8f) {
        worldPoint = Vector3::zero();
        return false;
    }
    // Distance along the ray to the plane. For an unrotated rectangle at z = 0 and no camera, -100
    // / -1 gives 100, which lands on z = 0.
    const float t = Vector3::Dot(origin - ray.origin(), normal) / denom;
    worldPoint = ray.GetPoint(t);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector2& localPoint) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) {
        localPoint = Vector2::zero();
        return false;
    }
    const Vector3 local = rect.InverseTransformPoint(world);
    localPoint = {local.x, local.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                        const Camera* camera) {
    Vector2 local;
    // This only hits the rectangle's endless plane; the bounds are tested in local space, so
    // rotation and scale need no special case.
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    return rect.rect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint) {
    if (!camera) return {worldPoint.x, worldPoint.y};
    const Vector3 s = camera->WorldToScreenPoint(worldPoint);
    return {s.x, s.y};
}

Rect RectTransformUtility::ScreenRect(const RectTransform& rect, const Camera* camera) {
    Vector3 corners[4];
    rect.GetWorldCorners(corners);
    // Starting values far outside ordinary coordinates let the first corner replace them. A
    // rotated rectangle yields the upright box around its corners.
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const Vector3& c : corners) {
        const Vector2 s = WorldToScreenPoint(camera, c);
        minX = std::min(minX, s.x);
        minY = std::min(minY, s.y);
        maxX = std::max(maxX, s.x);
        maxY = std::max(maxY, s.y);
    }
    return Rect::MinMaxRect(minX, minY, maxX, maxY);
}

}  // namespace Engine
