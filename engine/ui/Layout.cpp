/*
 * Turns queued layout changes into positions and sizes for the nodes under layout groups. Changes
 * reach LayoutQueue through LayoutChanged and wait there until LayOut widens each to the topmost
 * group it feeds, drops the roots covered by another and calls RebuildLayouts on the rest. A
 * rebuild settles widths over the whole subtree before heights, letting fitters resize nodes
 * before groups place children. Groups measure children through PreferredIn and write them through
 * Place, and the queue is quiet meanwhile so that those writes are not queued as new changes. The
 * component lookups on these paths go through a cache kept on each RectTransform.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

namespace {
using Cache = RectTransform::LayoutCache;

// This node's layout components, looked up once until a component comes or goes.
const Cache& PartsOf(const RectTransform& rt) {
    Cache& cache = rt.layoutCache();
    if (cache.known) return cache;
    // The slots are cleared first because note keeps the first component it meets; a stale pointer
    // would win over the current one.
    cache.element = cache.group = cache.fitter = nullptr;
    cache.several = false;
    auto note = [&cache](Component*& slot, Component* c) {
        if (slot) {
            // One flag serves all three kinds, so two fitters also set it for the element and
            // group. That costs Enabled an extra scan but does not change its answer.
            cache.several = true;
        } else {
            slot = c;
        }
    };
    const SceneObject& o = *rt.sceneObject();
    for (size_t i = 0; i < o.componentCount(); ++i) {
        Component* c = o.GetComponentAt(i);
        if (ComponentCast<LayoutElement>(c)) note(cache.element, c);
        if (ComponentCast<LayoutGroup>(c)) note(cache.group, c);
        if (ComponentCast<ContentSizeFitter>(c)) note(cache.fitter, c);
    }
    cache.known = true;
    return cache;
}

// The first enabled component of a kind on the node, or nullptr.
template <class T>
T* Enabled(const RectTransform& rt, Component* Cache::*slot) {
    const Cache& cache = PartsOf(rt);
    Component* first = cache.*slot;
    if (!first) return nullptr;
    // Enabled state is read on each call and not cached, so toggling a component needs no new
    // lookup. With a single component of each kind, a disabled one settles the answer here;
    // otherwise the scan below looks for a later enabled one.
    if (first->enabled()) return static_cast<T*>(first);
    if (!cache.several) return nullptr;
    const SceneObject& o = *rt.sceneObject();
    for (size_t i = 0; i < o.componentCount(); ++i) {
        if (auto* t = dynamic_cast<T*>(o.GetComponentAt(i)); t && t->enabled()) return t;
    }
    return nullptr;
}

LayoutElement* ElementOf(const RectTransform& rt) { return Enabled<LayoutElement>(rt, &Cache::element); }
LayoutGroup* GroupOf(const RectTransform& rt) { return Enabled<LayoutGroup>(rt, &Cache::group); }
ContentSizeFitter* FitterOf(const RectTransform& rt) { return Enabled<ContentSizeFitter>(rt, &Cache::fitter); }

// A node without a rect, or whose groups are all disabled, counts as having none, which is where
// the climb in LayOut stops.
bool HasGroup(const SceneObject& o) {
    const RectTransform* rt = o.rectTransform();
    return rt && GroupOf(*rt);
}

float& On(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float On(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Places a child along one axis: its edge `pos` past the parent's left (axis 0) or below its top
// (axis 1), its size too when the group sets it.
void Place(RectTransform& child, int axis, float pos, float size, bool setSize) {
    // Anchored at the parent's top-left corner.
    Vector2 anchorMin = child.anchorMin(), anchorMax = child.anchorMax();
    // Both anchors go to one point on this axis, so the parent's size no longer adds to the
    // child's and sizeDelta is its length, as the position below assumes. The other axis keeps its
    // anchors.
    On(anchorMin, axis) = On(anchorMax, axis) = axis == 0 ? 0.0f : 1.0f;
    child.set_anchorMin(anchorMin);
    child.set_anchorMax(anchorMax);
    Vector2 sizeDelta = child.sizeDelta();
    if (setSize) On(sizeDelta, axis) = size;
    child.set_sizeDelta(sizeDelta);
    const float pivot = On(child.pivot(), axis);
    const float length = On(sizeDelta, axis);
    Vector2 position = child.anchoredPosition();
    // The anchored position is that of the pivot, and y grows upwards while pos is measured down
    // from the top. With pos 10, length 40 and pivot 0.25, x becomes 10 + 10 = 20 and y becomes
    // -(10 + 30) = -40.
    On(position, axis) = axis == 0 ? pos + pivot * length : -(pos + (1.0f - pivot) * length);
    child.set_anchoredPosition(position);
}

float Flexible(const RectTransform& rt, int axis) {
    if (const LayoutElement* le = ElementOf(rt)) {
        const float f = axis == 0 ? le->flexibleWidth() : le->flexibleHeight();
        // An unset flexibility is -1; it counts as 0 here so that it cannot reduce the total the
        // free room is divided by.
        return f > 0 ? f : 0;
    }
    return 0;
}

// PreferredLayoutSize of a child whose parent's rect is known (a group placing its children).
float PreferredIn(const RectTransform& rt, int axis, const Rect& parentRect) {
    if (const LayoutElement* le = ElementOf(rt)) {
        const float p = axis == 0 ? le->preferredWidth() : le->preferredHeight();
        const float m = axis == 0 ? le->minWidth() : le->minHeight();
        // An unset minimum is -1 and so loses to any given preferred size: 50 and -1 give 50, 50
        // and 80 give 80. An element that gives neither value falls through to the node's group,
        // then to its present rect.
        if (p >= 0) return std::max(p, m);
        if (m >= 0) return m;
    }
    if (const LayoutGroup* g = GroupOf(rt)) return g->PreferredSize(axis);
    const Rect r = rt.RectFor(parentRect);
    return axis == 0 ? r.width : r.height;
}

// The fitters along one axis, deepest first: a node's size follows what its content needs.
void FitSizes(SceneObject& node, int axis) {
    if (!node.activeInHierarchy()) return;
    // Children come first because this node's group measures them, and a child without a group or
    // a given size is measured by the rect its fitter may just have changed.
    for (size_t i = 0; i < node.childCount(); ++i) FitSizes(*node.GetChild(i), axis);
    RectTransform* rt = node.rectTransform();
    if (!rt) return;
    const ContentSizeFitter* fitter = FitterOf(*rt);
    if (!fitter) return;
    const LayoutGroup* group = GroupOf(*rt);
    // A fitter takes its size from a group on the same node; without an enabled one the rect stays
    // as it is.
    if (!group) return;
    const auto mode = axis == 0 ? fitter->horizontalFit() : fitter->verticalFit();
    if (mode != ContentSizeFitter::FitMode::Unconstrained) rt->SetSizeWithCurrentAnchors(axis, group->PreferredSize(axis));
}

// The groups along one axis, from the top down: each places its children in the size it was
// just given.
size_t PlaceChildren(SceneObject& node, int axis) {
    if (!node.activeInHierarchy()) return 0;
    size_t groups = 0;
    if (RectTransform* rt = node.rectTransform()) {
        if (LayoutGroup* group = GroupOf(*rt)) {
            // This must run before the recursion: a child's own group reads the rect that is
            // written here.
            group->SetLayoutAxis(axis);
            ++groups;
        }
    }
    for (size_t i = 0; i < node.childCount(); ++i) groups += PlaceChildren(*node.GetChild(i), axis);
    return groups;
}

// Widths, then heights, over one subtree; the number of groups that ran.
size_t LayOutSubtree(SceneObject& root) {
    if (!root.activeInHierarchy()) return 0;
    FitSizes(root, 0);
    // The count comes from the width sweep alone, so a group that runs on both axes is counted
    // once.
    const size_t groups = PlaceChildren(root, 0);
    FitSizes(root, 1);
    PlaceChildren(root, 1);
    return groups;
}
}  // namespace

// ---- components ----

void LayoutComponent::SetDirty() {
    SceneObject* o = sceneObject();
    if (RectTransform* rt = o ? o->rectTransform() : nullptr) rt->NotifyLayout(LayoutChange::Layout);
}

const std::vector<RectTransform*>& LayoutGroup::CollectChildren() const {
    // The returned reference is to storage shared by all calls on this group, so the next call on
    // the same group overwrites it. Callers that keep the list need the copy from layoutChildren.
    children_.clear();
    const SceneObject* o = sceneObject();
    for (size_t i = 0; i < o->childCount(); ++i) {
        SceneObject* c = o->GetChild(i);
        // The child's own flag is tested, not activeInHierarchy, so a group under an inactive
        // ancestor can still measure its children.
        if (!c->activeSelf()) continue;
        RectTransform* rt = c->rectTransform();
        if (!rt) continue;
        if (const LayoutElement* le = ElementOf(*rt); le && le->ignoreLayout()) continue;
        children_.push_back(rt);
    }
    return children_;
}

std::vector<RectTransform*> LayoutGroup::layoutChildren() const { return CollectChildren(); }

float LayoutGroup::AlignFraction(int axis) const {
    // The anchors are numbered row by row, three to a row. MiddleRight is 5: 5 % 3 = 2 gives 1.0
    // across, and 5 / 3 = 1 gives 0.5 down.
    const int i = static_cast<int>(childAlignment_);
    if (axis == 0) return (i % 3) * 0.5f;
    return (i / 3) * 0.5f;  // 0 upper, 1 lower (measured from the top)
}

float PreferredLayoutSize(const RectTransform& rt, int axis) {
    const RectTransform* parent = dynamic_cast<const RectTransform*>(rt.parent());
    // The parent's rect matters when neither an element nor a group gives the size; a parent
    // without a RectTransform is stood for by a default Rect.
    return PreferredIn(rt, axis, parent ? parent->rect() : Rect());
}

// Sizes add up along the main axis, and the largest one counts across it. Children 50 and 30 wide
// with spacing 10 and padding 5 on each side need 100 in a horizontal group and 60 in a vertical
// one. No children leaves the padding alone.
float HorizontalOrVerticalLayoutGroup::PreferredSize(int axis) const {
    const auto& children = CollectChildren();
    const Rect own = sceneObject()->rectTransform()->rect();
    const int main = vertical_ ? 1 : 0;
    const RectOffset pad = padding();
    const float total = axis == 0 ? static_cast<float>(pad.horizontal()) : static_cast<float>(pad.vertical());
    float extent = 0;
    for (const RectTransform* c : children) {
        const float s = PreferredIn(*c, axis, own);
        if (axis == main) {
            extent += s;
        } else {
            extent = std::max(extent, s);
        }
    }
    if (axis == main && children.size() > 1) extent += spacing_ * static_cast<float>(children.size() - 1);
    return total + extent;
}

void HorizontalOrVerticalLayoutGroup::SetLayoutAxis(int axis) {
    // A child's own group, asked for its preferred size, collects into storage of its own.
    const auto& collected = CollectChildren();
    const size_t n = collected.size();
    const Rect r = sceneObject()->rectTransform()->rect();
    const RectOffset pad = padding();
    const float start = axis == 0 ? static_cast<float>(pad.left) : static_cast<float>(pad.top);
    const float available = (axis == 0 ? r.width : r.height) -
                            static_cast<float>(axis == 0 ? pad.horizontal() : pad.vertical());
    const float align = AlignFraction(axis);
    // Reversal changes the order of placing, not the order of the children in the scene.
    auto child = [&](size_t i) -> RectTransform& { return *collected[reverseArrangement_ ? n - 1 - i : i]; };

    if (axis != (vertical_ ? 1 : 0)) {
        // Across: each child on its own, aligned in the room left by the padding.
        for (size_t i = 0; i < n; ++i) {
            RectTransform& c = child(i);
            float size = PreferredIn(c, axis, r);
            // Filling the room takes both flags; expansion without control leaves the child's size
            // alone, and it is aligned within the room instead.
            if (control_[axis] && expand_[axis]) size = available;
            Place(c, axis, start + (available - size) * align, size, control_[axis]);
        }
        return;
    }
    // Along: one after another, the room left over shared out by expansion or flexibility.
    slots_.resize(n);
    float used = 0, flexTotal = 0;
    for (size_t i = 0; i < n; ++i) {
        const float s = PreferredIn(child(i), axis, r);
        // Room starts equal to size and may grow below. The gap between the two is what alignment
        // later works with.
        slots_[i] = {s, s};
        used += s;
        flexTotal += expand_[axis] ? 1.0f : Flexible(child(i), axis);
    }
    if (n > 1) used += spacing_ * static_cast<float>(n - 1);
    // Children that need more than is available are not shrunk: the surplus is clamped to 0 and
    // they run past the far edge.
    float extra = std::max(0.0f, available - used);
    if (flexTotal > 0 && extra > 0) {
        for (size_t i = 0; i < n; ++i) {
            const float share = expand_[axis] ? 1.0f : Flexible(child(i), axis);
            // With 300 available, children of 50 and 100 and spacing 10, 140 is left. Expansion
            // gives rooms of 120 and 170; without it, flexibilities 1 and 3 add 35 and 105. When
            // expansion is on, flexibility is ignored.
            slots_[i].room += extra * share / flexTotal;
            if (control_[axis]) slots_[i].size = slots_[i].room;
        }
        // The surplus now lies inside the rooms; left in place, it would also shift the whole run
        // in the line below.
        extra = 0;
    }
    float pos = start + extra * align;
    for (size_t i = 0; i < n; ++i) {
        // An uncontrolled child keeps its size and is aligned inside its room: 50 in a room of
        // 120, centred, starts 35 in. The next child starts after the room, not after the child.
        Place(child(i), axis, pos + (slots_[i].room - slots_[i].size) * align, slots_[i].size, control_[axis]);
        pos += slots_[i].room + spacing_;
    }
}

int GridLayoutGroup::Columns(int count) const {
    if (constraint_ == Constraint::FixedColumnCount) return std::max(1, constraintCount_);
    if (constraint_ == Constraint::FixedRowCount) {
        const int rows = std::max(1, constraintCount_);
        // Rounds up so that every child gets a cell: 7 children in 3 rows give (7 + 2) / 3 = 3
        // columns.
        return std::max(1, (count + rows - 1) / rows);
    }
    const float width = sceneObject()->rectTransform()->rect().width - static_cast<float>(padding().horizontal());
    // n columns have n - 1 gaps, so one spacing is added to the width before dividing. A width of
    // 320 with cells of 100 and spacing 10 gives 330 / 110 = 3. This reads the present rect, which
    // is why widths must be settled before heights are asked for.
    const int fit = static_cast<int>((width + spacing_.x) / (cellSize_.x + spacing_.x));
    return std::max(1, fit);
}

float GridLayoutGroup::PreferredSize(int axis) const {
    const int count = static_cast<int>(CollectChildren().size());
    const int cols = Columns(count);
    // A partly filled last row counts whole: 7 children in 3 columns make 3 rows. An empty grid
    // has no rows, so its height is the vertical padding.
    const int rows = count == 0 ? 0 : (count + cols - 1) / cols;
    const RectOffset pad = padding();
    if (axis == 0) return static_cast<float>(pad.horizontal()) + cols * cellSize_.x + std::max(0, cols - 1) * spacing_.x;
    return static_cast<float>(pad.vertical()) + rows * cellSize_.y + std::max(0, rows - 1) * spacing_.y;
}

void GridLayoutGroup::SetLayoutAxis(int axis) {
    const auto& children = CollectChildren();
    const int cols = Columns(static_cast<int>(children.size()));
    const RectOffset pad = padding();
    const float cell = On(cellSize_, axis);
    const float step = cell + On(spacing_, axis);
    const float start = static_cast<float>(axis == 0 ? pad.left : pad.top);
    for (size_t i = 0; i < children.size(); ++i) {
        // Cells fill row by row: with 3 columns, child 4 goes to column 1, row 1.
        const int index = axis == 0 ? static_cast<int>(i) % cols : static_cast<int>(i) / cols;
        Place(*children[i], axis, start + index * step, cell, true);
    }
}

void RebuildLayouts(SceneObject& root) {
    RectTransform* rt = root.rectTransform();
    // Taken before the pass, to tell afterwards whether the root's own size moved.
    const Rect before = rt ? rt->rect() : Rect();
    LayoutQueue* queue = root.world().Find<LayoutQueue>();
    {
        // The scope must close before the notice at the end, because LayoutChanged drops whatever
        // arrives while a Quiet lives. A world without a queue is laid out just the same,
        // uncounted.
        LayoutQueue::Quiet quiet(queue);
        const size_t groups = LayOutSubtree(root);
        if (queue) {
            ++queue->counters.subtrees;
            queue->counters.groups += groups;
        }
    }
    // A fitter on the root may have resized it under a group of its parent, which has to place
    // it again; the subtree itself is settled.
    SceneObject* parent = root.parent();
    if (rt && parent && HasGroup(*parent) && rt->rect() != before) parent->rectTransform()->NotifyLayout(LayoutChange::Layout);
}

// ---- the queue ----

LayoutQueue::LayoutQueue(World& world) : world_(world) { world.Get<SceneManager>().set_layoutListener(this); }

LayoutQueue::~LayoutQueue() {
    // The manager may already be gone, or may have been given another listener, which must stay in
    // place.
    if (auto* m = world_.Find<SceneManager>(); m && m->layoutListener() == this) m->set_layoutListener(nullptr);
}

void LayoutQueue::LayoutChanged(RectTransform& rect, LayoutChange change) {
    if (quiet_ > 0) return;
    Cache& cache = rect.layoutCache();
    // A non-zero mask means the node is already in queue_, so later changes merge their bits into
    // it and add no second entry.
    const bool listed = cache.queued != 0;
    cache.queued |= static_cast<uint8_t>(change);
    if (!listed) queue_.emplace_back(rect.sceneObject());
}

void LayoutQueue::Clear() {
    for (const Ref<SceneObject>& r : queue_) {
        if (SceneObject* o = r.get()) {
            // The mask must be cleared with the list. A node left marked would look listed, and
            // its later changes would never be queued.
            if (RectTransform* rt = o->rectTransform()) rt->layoutCache().queued = 0;
        }
    }
    queue_.clear();
}

void LayoutQueue::LayOut(const std::function<bool(const SceneObject&)>& eligible) {
    if (queue_.empty()) return;
    // Changes told during this pass, such as RebuildLayouts notifying a parent, go into the
    // emptied queue_ and wait for the next call instead of altering the list being walked.
    taking_.swap(queue_);
    roots_.clear();
    for (const Ref<SceneObject>& r : taking_) {
        SceneObject* o = r.get();
        RectTransform* rt = o ? o->rectTransform() : nullptr;
        if (!rt) continue;
        const uint8_t told = rt->layoutCache().queued;
        // Cleared before any layout runs, so a change told during the pass can list the node
        // again.
        rt->layoutCache().queued = 0;
        SceneObject* top = o;
        if (!(told & static_cast<uint8_t>(LayoutChange::Layout))) {
            // Only moved: the group that places it puts it back; without one nothing changes.
            top = o->parent();
            if (!top || !HasGroup(*top)) continue;
        }
        while (top->parent() && HasGroup(*top->parent())) top = top->parent();
        if (top->activeInHierarchy()) roots_.push_back(top);
    }
    taking_.clear();
    // The fewest subtrees, in the order they were told: one inside another that is laid out goes
    // with it. (One that is not may hold one that is: a canvas nested in a disabled one.)
    sorted_.assign(roots_.begin(), roots_.end());
    // Address order serves the binary search in index; roots_ keeps the order in which the changes
    // were told.
    std::sort(sorted_.begin(), sorted_.end());
    sorted_.erase(std::unique(sorted_.begin(), sorted_.end()), sorted_.end());
    state_.assign(sorted_.size(), kUnknown);
    auto index = [this](const SceneObject* o) -> size_t {
        const auto it = std::lower_bound(sorted_.begin(), sorted_.end(), o);
        return it != sorted_.end() && *it == o ? static_cast<size_t>(it - sorted_.begin()) : SIZE_MAX;
    };
    auto takes = [&](size_t at) {
        // The answer is remembered, so eligible is asked at most once per root in a pass, however
        // many nested roots look up to it.
        if (state_[at] == kUnknown) state_[at] = eligible(*sorted_[at]) ? kEligible : kDropped;
        return state_[at] != kDropped;
    };
    for (SceneObject* root : roots_) {
        const size_t at = index(root);
        // Several changes can climb to the same root; the first occurrence marks it done and the
        // repeats stop here.
        if (state_[at] == kDone || !takes(at)) continue;
        // Marked before the ancestor check, so a root skipped as nested still counts as taken for
        // those inside it. Some root further up that is taken covers them all.
        state_[at] = kDone;
        bool inside = false;
        for (const SceneObject* p = root->parent(); p && !inside; p = p->parent()) {
            const size_t above = index(p);
            // A dropped ancestor covers nothing, so the walk goes on past it to look for one that
            // is taken.
            inside = above != SIZE_MAX && takes(above);
        }
        if (!inside) RebuildLayouts(*root);
    }
    roots_.clear();
}

}  // namespace Engine
