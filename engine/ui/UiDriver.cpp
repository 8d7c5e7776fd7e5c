/*
 * Turns requests on scene nodes into injected touches and key presses, then steps the player loop
 * so the running screen reacts. Lookups walk down from the scene roots; the gestures that take a
 * node go through CanTap first, which raycasts at the node's centre, and inject touches only once
 * that check allows it. Gestures run frames before returning, so a node pointer or position taken
 * earlier may no longer hold afterwards. The reading methods inject nothing and run no frames.
 */
#include "engine/ui/UiDriver.h"

#include <cmath>
#include <sstream>

#include "engine/core/World.h"
#include "engine/device/Input.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Format.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Snapshot.h"

namespace Engine {

namespace {
// All gestures share this id, so the touches of one press, from Began to Ended, belong to the same
// finger.
constexpr int kFinger = 0;

// Empty pieces are dropped, so "/A//B/" gives "A" and "B". The parts are views into `path`, whose
// characters must outlive them.
std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    // A path ending in '/' reaches start == size once, adds nothing, and the step to size + 1 ends
    // the loop.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

void Match(SceneObject& node, const std::vector<std::string_view>& parts, size_t i, std::vector<SceneObject*>& out) {
    if (i >= parts.size()) return;
    const std::string_view part = parts[i];
    if (part == "**") {
        Match(node, parts, i + 1, out);  // zero levels
        for (size_t c = 0; c < node.childCount(); ++c) Match(*node.GetChild(c), parts, i, out);
        return;
    }
    if (part != "*" && node.name() != part) return;
    if (i + 1 == parts.size()) {
        if (std::find(out.begin(), out.end(), &node) == out.end()) out.push_back(&node);
        return;
    }
    for (size_t c = 0; c < node.childCount(); ++c) Match(*node.GetChild(c), parts, i + 1, out);
}

// The roots of the loaded scenes in load order, those of the kept objects' scene last: the order
// every search below goes through them in. Read from the scenes' own lists, not gathered from a
// walk over every component.
std::vector<SceneObject*> Roots(World& world) {
    SceneManager& scenes = world.Get<SceneManager>();
    std::vector<SceneObject*> roots;
    auto add = [&](const Scene& scene) {
        for (size_t i = 0; i < scene.rootCount(); ++i) roots.push_back(scene.GetRoot(i));
    };
    for (size_t i = 0; i < scenes.sceneCount(); ++i) add(*scenes.GetSceneAt(i));
    // Made empty when nothing was kept yet: it then adds nothing.
    add(scenes.dontDestroyOnLoadScene());
    return roots;
}

// The first node named `name` of the subtree, depth-first in child order, inactive ones
// included. It only reads, so it needs none of the handles that guard a walk whose visitor may
// change the tree.
SceneObject* FirstNamed(SceneObject& node, std::string_view name) {
    if (node.name() == name) return &node;
    for (size_t c = 0; c < node.childCount(); ++c) {
        if (SceneObject* found = FirstNamed(*node.GetChild(c), name)) return found;
    }
    return nullptr;
}

std::string Num(float v) {
    std::ostringstream s;
    s << std::round(v * 1000.0f) / 1000.0f;
    return s.str();
}
}  // namespace

// The world is held by reference and must outlive the driver.
UiDriver::UiDriver(World& world) : world_(world) {
    World::Scope scope(world_);
    EventSystem::current();
}

std::vector<SceneObject*> UiDriver::FindAll(std::string_view path) const {
    World::Scope scope(world_);
    std::vector<SceneObject*> out;
    const auto parts = Split(path);
    if (parts.empty()) return out;
    for (SceneObject* root : Roots(world_)) Match(*root, parts, 0, out);
    return out;
}

// Collects every match before taking the first, so it costs as much as FindAll.
SceneObject* UiDriver::Find(std::string_view path) const {
    auto all = FindAll(path);
    return all.empty() ? nullptr : all.front();
}

SceneObject* UiDriver::FindByName(std::string_view name) const {
    World::Scope scope(world_);
    for (SceneObject* root : Roots(world_)) {
        if (SceneObject* found = FirstNamed(*root, name)) return found;
    }
    return nullptr;
}

// The whole visible text must be equal; a part of it does not match.
SceneObject* UiDriver::FindByText(std::string_view text) const {
    World::Scope scope(world_);
    for (Text* t : SceneObject::FindObjectsOfType<Text>()) {
        if (t->isActiveAndEnabled() && t->visibleText() == text) return t->sceneObject();
    }
    return nullptr;
}

// A bare name is tried as a root first, then anywhere in the trees. A path with a '/' gets no such
// second chance, so a wrong one ends in null, which Tap reports as "not found".
SceneObject* UiDriver::Resolve(std::string_view path) const {
    if (SceneObject* o = Find(path)) return o;
    if (path.find('/') == std::string_view::npos) return FindByName(path);
    return nullptr;
}

// A null node, or one without a RectTransform, gives a default Vector2, so callers that need a
// real point must check the node first.
Vector2 UiDriver::CenterOf(SceneObject* node) const {
    World::Scope scope(world_);
    if (!node || !node->rectTransform()) return {};
    const Canvas* canvas = node->GetComponentInParent<Canvas>(true);
    const Camera* cam = canvas ? canvas->eventCamera() : nullptr;
    return RectTransformUtility::ScreenRect(*node->rectTransform(), cam).center();
}

UiDriver::Result UiDriver::CanTap(SceneObject* node) const {
    World::Scope scope(world_);
    if (!node) return Result::Fail("not found");
    if (!node->activeInHierarchy()) return Result::Fail("inactive");
    // Canvases are brought up to date before the centre is measured, so changes made earlier in
    // this frame count in both the point and the raycast.
    Canvas::ForceUpdateCanvases();
    const Vector2 at = CenterOf(node);
    const auto hits = EventSystem::current().RaycastAll(at);
    if (hits.empty()) {
        const GroupState groups = EffectiveGroupState(*node);
        if (!groups.blocksRaycasts) return Result::Fail("a canvas group lets touches through");
        return Result::Fail("no raycast target at " + Num(at.x) + "," + Num(at.y));
    }
    SceneObject* top = hits.front().gameObject.get();
    // A hit on the node or anything below it counts as its own, such as the label inside a button.
    if (!top->IsChildOf(node)) {
        // A node under the point that is not hit says why.
        const bool nodeHit = std::any_of(hits.begin(), hits.end(),
                                         [&](const RaycastResult& r) { return r.gameObject->IsChildOf(node); });
        if (!nodeHit && !EffectiveGroupState(*node).blocksRaycasts)
            return Result::Fail("a canvas group lets touches through");
        // When only an ancestor is hit, the tap is allowed: for a label that takes no raycasts
        // inside a button, the button receives the touch. It is refused when the top hit is
        // unrelated, or when the node was hit too but lies under that ancestor.
        if (!node->IsChildOf(top) || nodeHit) return Result::Fail("covered by " + top->name());
    }
    // The interactable check is made on the object that would handle the event, which may be an
    // ancestor of the hit. Where no handler is found, the tap still passes.
    SceneObject* handler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(top);
    if (!handler) handler = ExecuteEvents::GetEventHandler<IPointerDownHandler>(top);
    if (handler) {
        for (Selectable* s : handler->GetComponents<Selectable>()) {
            if (s->isActiveAndEnabled() && !s->IsInteractable()) return Result::Fail("not interactable");
        }
    }
    return {};
}

UiDriver::Result UiDriver::Tap(SceneObject* node) {
    Result r = CanTap(node);
    if (!r) return r;
    TapAt(CenterOf(node));
    return r;
}

void UiDriver::TapAt(Vector2 at) {
    auto& input = world_.Get<InputState>();
    // Each touch is added before the frame that is to process it, and press and release get a
    // frame each.
    input.AddTouch(kFinger, TouchPhase::Began, at);
    Frames(1);
    input.AddTouch(kFinger, TouchPhase::Ended, at);
    Frames(1);
}

UiDriver::Result UiDriver::LongPress(SceneObject* node, float seconds) {
    Result r = CanTap(node);
    if (!r) return r;
    const Vector2 at = CenterOf(node);
    auto& input = world_.Get<InputState>();
    auto& clock = world_.Get<FrameClock>();
    input.AddTouch(kFinger, TouchPhase::Began, at);
    Frames(1);
    // The hold is counted in unscaled time from the end of the press frame, so the time scale does
    // not change its length. At 0.1 s a frame, 0.5 s takes about five Stationary frames; zero or
    // less goes straight to the release.
    const double end = clock.unscaledTime() + seconds;
    while (clock.unscaledTime() < end) {
        input.AddTouch(kFinger, TouchPhase::Stationary, at);
        Frames(1);
    }
    input.AddTouch(kFinger, TouchPhase::Ended, at);
    Frames(1);
    return r;
}

UiDriver::Result UiDriver::Drag(SceneObject* node, Vector2 delta, int frames) {
    Result r = CanTap(node);
    if (r.ok == false && r.reason == "not interactable") r = {};  // a drag is not a click
    if (!r) return r;
    // Keeps the division below valid and ensures at least one move.
    if (frames < 1) frames = 1;
    const Vector2 from = CenterOf(node);
    auto& input = world_.Get<InputState>();
    input.AddTouch(kFinger, TouchPhase::Began, from);
    Frames(1);
    for (int i = 1; i <= frames; ++i) {
        // Each point is worked out from the start, not added to the last one, so rounding does not
        // build up. A delta of (100, 0) over 5 frames gives offsets 20, 40, 60, 80 and 100, and
        // the release repeats the last point.
        input.AddTouch(kFinger, TouchPhase::Moved, from + delta * (static_cast<float>(i) / static_cast<float>(frames)));
        Frames(1);
    }
    input.AddTouch(kFinger, TouchPhase::Ended, from + delta);
    Frames(1);
    return r;
}

void UiDriver::BackKey() {
    auto& input = world_.Get<InputState>();
    input.PressKey(KeyCode::Escape);
    Frames(1);
    // Released after its one frame, with no further frame run here.
    input.ReleaseKey(KeyCode::Escape);
}

void UiDriver::Frames(int n) { world_.Get<PlayerLoop>().Run(n); }

// The condition is tested before each frame and once more after the last: maxFrames = 3 means at
// most three frames and four tests, and 0 means one test without a frame.
bool UiDriver::RunUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        {
            // This scope covers only the condition and is closed before the frame runs.
            World::Scope scope(world_);
            if (pred()) return true;
        }
        Frames(1);
    }
    World::Scope scope(world_);
    return pred();
}

// The node's own Text wins over one below it, and inactive children are searched too. An empty
// result can mean no node, no Text or an empty text.
std::string UiDriver::TextOf(SceneObject* node) const {
    if (!node) return {};
    World::Scope scope(world_);
    Text* t = node->GetComponent<Text>();
    if (!t) t = node->GetComponentInChildren<Text>(true);
    return t ? t->visibleText() : std::string();
}

std::string UiDriver::SpriteOf(SceneObject* node) const {
    if (!node) return {};
    Image* i = node->GetComponent<Image>();
    return i && i->sprite() ? i->sprite()->name() : std::string();
}

// 0 stands for a missing node or Image as well as an empty fill.
float UiDriver::FillOf(SceneObject* node) const {
    Image* i = node ? node->GetComponent<Image>() : nullptr;
    return i ? i->fillAmount() : 0.0f;
}

// Says nothing about being covered or off screen; CanTap finds out whether something lies on top.
bool UiDriver::IsVisible(SceneObject* node) const {
    if (!node || !node->activeInHierarchy()) return false;
    if (EffectiveGroupState(*node).alpha <= 0.0f) return false;
    if (auto* g = node->GetComponent<Graphic>(); g && (!g->enabled() || g->color().a <= 0.0f)) return false;
    return true;
}

void UiDriver::DumpNode(SceneObject& node, int depth, std::string& out) const {
    // A hidden node ends its whole branch, children included.
    if (!node.activeInHierarchy() || EffectiveGroupState(node).alpha <= 0.0f) return;
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += node.name();
    const GroupState g = EffectiveGroupState(node);
    if (auto* cg = node.GetComponent<CanvasGroup>()) {
        // The alpha is the effective one for this node, while the two flags below are the group's
        // own settings.
        out += " alpha=" + Num(g.alpha);
        if (!cg->blocksRaycasts()) out += " passes-touches";
        if (!cg->interactable()) out += " locked";
    }
    if (auto* t = node.GetComponent<Text>(); t && t->enabled()) out += " \"" + t->visibleText() + "\"";
    if (auto* i = node.GetComponent<Image>(); i && i->enabled()) {
        if (i->sprite()) out += " sprite=" + i->sprite()->name();
        if (i->type == ImageType::Filled) out += " fill=" + Num(i->fillAmount());
    }
    if (auto* s = node.GetComponent<Selectable>(); s && !s->IsInteractable()) out += " not-interactable";
    if (auto* t = node.GetComponent<Toggle>()) out += t->isOn() ? " on" : " off";
    if (auto* s = node.GetComponent<Slider>()) out += " value=" + Num(s->value());
    out += '\n';
    for (size_t c = 0; c < node.childCount(); ++c) DumpNode(*node.GetChild(c), depth + 1, out);
}

std::string UiDriver::Dump(SceneObject* root) const {
    World::Scope scope(world_);
    std::string out;
    if (root) {
        DumpNode(*root, 0, out);
        return out;
    }
    // Without a root, canvases are listed in draw order, so what is drawn later comes further
    // down.
    for (Canvas* c : Canvas::RootCanvasesInDrawOrder()) DumpNode(*c->sceneObject(), 0, out);
    return out;
}

bool UiDriver::SaveSnapshot(const std::string& path, float scale) const {
    // Render takes no world argument and draws the current one, so the scope selects this driver's
    // world.
    World::Scope scope(world_);
    return CanvasSnapshot::Render(scale).WritePng(path);
}

}  // namespace Engine
