/*
 * Drives three scrolling widgets and the easing curves they share. The list keeps row tops and
 * heights, works out from the scroll offset which rows are in view, and binds those to pooled
 * cells. The scroller holds a position measured in items, which dragging, flinging and easing all
 * change through one setter that raises its events. The carousel view listens to those events and
 * turns the position into a place for each cell. The paged view turns the end of a drag into a
 * slide to a whole page. Pools start empty in clones, so a copy builds its own cells.
 */
#include "engine/ui/ListViews.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/FrameClock.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace Engine {

// Maps progress to an eased fraction, with 0 giving 0 and 1 giving 1. The clamp lets callers pass
// elapsed time over duration unchecked: a late frame with t = 1.3 still gives the end value.
float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            // The two halves meet at 0.5. At t = 0.75 the second gives -1 + 2.5 * 0.75 = 0.875,
            // mirroring 0.125 at t = 0.25.
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1;
    }
    return t;
}

namespace {
template <class I>
I* FindOn(SceneObject* node) {
    if (!node) return nullptr;
    for (size_t i = 0; i < node->componentCount(); ++i) {
        if (auto* c = dynamic_cast<I*>(node->GetComponentAt(i))) return c;
    }
    return nullptr;
}
}  // namespace

// ---- RecyclingListView ----

float RecyclingListView::contentHeight() const {
    // There is no spacing after the last row: heights 100, 100, 50 with spacing 10 have tops 0,
    // 110, 220 and a content height of 270.
    if (items_.empty()) return 0;
    return tops_.back() + heights_.back();
}

float RecyclingListView::viewHeight() const { return scrollRect ? scrollRect->viewBounds().height : 0; }

void RecyclingListView::SetItemData(std::vector<std::any> items, std::vector<float> heights) {
    items_ = std::move(items);
    // Pads a short list with the default height and cuts off surplus heights, so items_, heights_
    // and tops_ stay the same length and share one index.
    heights.resize(items_.size(), defaultHeight);
    heights_ = std::move(heights);
    tops_.resize(items_.size());
    float y = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        tops_[i] = y;
        y += heights_[i] + spacing;
    }
    // Makes all existing bindings stale, so a cell is rebound even if it keeps its row number.
    // This must come before the scroll position is set below, because that already refreshes.
    ++generation_;
    if (ScrollRect* s = scrollRect.get(); s && s->content) {
        RectTransform* c = s->content.get();
        // The content stretches to the width of its parent and hangs from the top edge. With the
        // pivot at the top, its anchored y equals the distance scrolled, which scrollPosition
        // relies on.
        c->set_anchorMin({0, 1});
        c->set_anchorMax({1, 1});
        c->set_pivot({0.5f, 1});
        c->set_sizeDelta({0, contentHeight()});
        // Keep the position, within the new length.
        set_scrollPosition(scrollPosition());
    }
    Refresh();
}

void RecyclingListView::Clear() { SetItemData({}, {}); }

float RecyclingListView::scrollPosition() const {
    ScrollRect* s = scrollRect.get();
    return s && s->content ? s->content->anchoredPosition().y : 0;
}

void RecyclingListView::set_scrollPosition(float y) {
    ScrollRect* s = scrollRect.get();
    if (!s || !s->content) return;
    // The furthest offset still fills the view: content 270 in a view of 200 stops at 70. A list
    // shorter than the view gives 0 and stays at the top.
    const float maxY = std::max(0.0f, contentHeight() - viewHeight());
    // Leftover movement of the scroll rect would otherwise carry the content away from the
    // position set here.
    s->StopMovement();
    s->content->set_anchoredPosition({s->content->anchoredPosition().x, std::clamp(y, 0.0f, maxY)});
    Refresh();
}

void RecyclingListView::MoveToIndex(int index) {
    // With no rows the clamp below would have an upper bound of -1, under its lower bound.
    if (items_.empty()) return;
    index = std::clamp(index, 0, itemCount() - 1);
    set_scrollPosition(RowTop(index));
}

// Works in three passes: keep the cells that already show a wanted row, give the remaining rows to
// free or new cells, then hide what is left over. Does nothing until the scroll rect, its content
// and the factory are set.
void RecyclingListView::Refresh() {
    ScrollRect* s = scrollRect.get();
    if (!s || !s->content || !cellFactory) return;
    const float top = scrollPosition();
    const float bottom = top + viewHeight();
    std::vector<int> wanted;
    for (int i = 0; i < itemCount(); ++i) {
        // Both tests are strict, so a row that merely touches an edge is left out. With tops 0,
        // 110, 220, heights 100, 100, 50 and a 200 high view scrolled to 100, row 0 ends exactly
        // at 100 and is skipped, while rows 1 and 2 are wanted.
        if (RowTop(i) < bottom && RowTop(i) + heights_[static_cast<size_t>(i)] > top) wanted.push_back(i);
    }
    // boundGeneration_ runs parallel to cells_ and records the data generation each cell was last
    // bound with.
    boundGeneration_.resize(cells_.size(), 0);
    // Cells that keep their row.
    std::vector<bool> used(cells_.size(), false);
    std::vector<int> unbound;
    // Matching cells are reserved for all wanted rows before any cell is reassigned. Otherwise a
    // row new to the view could take a cell that a later row still needs, causing extra binds.
    for (int row : wanted) {
        bool found = false;
        for (size_t c = 0; c < cells_.size(); ++c) {
            if (!used[c] && cells_[c].row == row && boundGeneration_[c] == generation_ && cells_[c].node) {
                used[c] = true;
                found = true;
                break;
            }
        }
        if (!found) unbound.push_back(row);
    }
    for (int row : unbound) {
        // Takes the first cell not reserved, whether hidden or still showing a row that left the
        // view. Cells whose node is gone are passed over.
        size_t c = 0;
        while (c < cells_.size() && (used[c] || !cells_[c].node)) ++c;
        if (c == cells_.size()) {
            SceneObject* made = cellFactory(s->content->sceneObject());
            if (!made) return;
            cells_.push_back({made, -1});
            boundGeneration_.push_back(0);
            used.push_back(false);
        }
        used[c] = true;
        // The reference is taken after the possible push_back, which may reallocate cells_ and
        // would leave an earlier one dangling.
        Cell& cell = cells_[c];
        cell.row = row;
        boundGeneration_[c] = generation_;
        SceneObject* node = cell.node.get();
        node->SetActive(true);
        RectTransform* rt = node->rectTransform();
        rt->set_anchorMin({0, 1});
        rt->set_anchorMax({1, 1});
        rt->set_pivot({0.5f, 1});
        rt->set_sizeDelta({0, heights_[static_cast<size_t>(row)]});
        // Anchored y points up, so rows further down the list get negative values.
        rt->set_anchoredPosition({0, -RowTop(row)});
        ++bindCount_;
        if (auto* cellComp = FindOn<IRecyclingCell>(node)) cellComp->UpdateItemData(items_[static_cast<size_t>(row)], row);
    }
    for (size_t c = 0; c < cells_.size(); ++c) {
        // A cell with row -1 is already hidden; skipping it keeps Hide from being called again on
        // each refresh.
        if (used[c] || !cells_[c].node || cells_[c].row < 0) continue;
        cells_[c].row = -1;
        if (auto* cellComp = FindOn<IRecyclingCell>(cells_[c].node.get())) cellComp->Hide();
        cells_[c].node->SetActive(false);
    }
}

// Cells are reused in any order, so the rows are sorted to read from top to bottom.
std::vector<int> RecyclingListView::shownRows() const {
    std::vector<int> rows;
    for (const Cell& c : cells_)
        if (c.row >= 0) rows.push_back(c.row);
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Polling once a frame picks up content movement that did not go through set_scrollPosition, such
// as a drag on the scroll rect.
void RecyclingListView::LateUpdate() { Refresh(); }

std::unique_ptr<Component> RecyclingListView::Clone(CloneContext& ctx) const {
    auto copy = ctx.Copy(*this);
    // Both lists are cleared together because they share an index; the copy fills its own pool
    // through the factory.
    copy->cells_.clear();
    copy->boundGeneration_.clear();
    return copy;
}

// ---- CarouselScroller ----

float CarouselScroller::ViewSize() const {
    const RectTransform* v = viewport ? viewport.get() : sceneObject()->rectTransform();
    if (!v) return 1;
    const Rect r = v->rect();
    const float s = horizontal ? r.width : r.height;
    return s > 0 ? s : 1;
}

// When looping, the position is left unbounded and may run past the count or below zero; readers
// wrap it themselves. Otherwise it stays within 0 and the last index.
float CarouselScroller::Limit(float p) const {
    if (totalCount_ <= 0) return 0;
    if (loop) return p;
    return std::clamp(p, 0.0f, static_cast<float>(totalCount_ - 1));
}

void CarouselScroller::SetTotalCount(int count) {
    totalCount_ = std::max(0, count);
    // Reapplying the position pulls it back into a shorter list: without looping, position 9
    // becomes 4 when the count drops to 5. It also selects an item the first time there are any.
    set_position(position_);
}

void CarouselScroller::UpdateSelection() {
    if (totalCount_ <= 0) return;
    int index = static_cast<int>(std::floor(position_ + 0.5f));
    // The second modulo handles negative positions. With 5 items, position -0.6 rounds to -1, and
    // (-1 + 5) % 5 gives item 4.
    index = ((index % totalCount_) + totalCount_) % totalCount_;
    if (index != selected_) {
        selected_ = index;
        onSelectionChanged.Invoke(index);
    }
}

// The value event comes before the selection event. The selection is checked even when the
// position did not change, because the count may have.
void CarouselScroller::set_position(float p) {
    const float next = Limit(p);
    const bool changed = next != position_;
    position_ = next;
    if (changed) onValueChanged.Invoke(position_);
    UpdateSelection();
}

// Starting an eased scroll replaces one still under way, and the callback of the replaced scroll
// is dropped without being called. A duration of zero or less moves at once and calls onComplete
// before returning.
void CarouselScroller::ScrollTo(int index, float duration, Ease ease, std::function<void()> onComplete) {
    if (totalCount_ <= 0) return;
    velocity_ = 0;
    float target = static_cast<float>(index);
    if (loop) {
        // The nearest way round.
        const float n = static_cast<float>(totalCount_);
        // Puts the target in the lap the position is in, then shifts it by a lap if the other way
        // is shorter. With 10 items at position 9, index 1 first gives 1; that is 8 away, more
        // than 5, so the target becomes 11 and the scroll moves 2 forward over the end.
        const float base = std::floor(position_ / n) * n;
        target = base + std::fmod(std::fmod(target, n) + n, n);
        if (target - position_ > n / 2) target -= n;
        if (position_ - target > n / 2) target += n;
    } else {
        target = Limit(target);
    }
    if (duration <= 0) {
        animating_ = false;
        set_position(target);
        if (onComplete) onComplete();
        return;
    }
    animating_ = true;
    animFrom_ = position_;
    animTo_ = target;
    animTime_ = 0;
    animDuration_ = duration;
    animEase_ = ease;
    animDone_ = std::move(onComplete);
}

void CarouselScroller::JumpTo(int index) { ScrollTo(index, 0); }

// Halts a fling or eased scroll where it stands, before a drag has begun.
void CarouselScroller::OnInitializePotentialDrag(PointerEventData&) {
    velocity_ = 0;
    animating_ = false;
}

void CarouselScroller::OnBeginDrag(PointerEventData& e) {
    const RectTransform* v = viewport ? viewport.get() : sceneObject()->rectTransform();
    if (!v) return;
    // Measured from the press point rather than the current pointer, so movement made before the
    // drag was recognised counts too.
    RectTransformUtility::ScreenPointToLocalPointInRectangle(*v, e.pressPosition, e.pressEventCamera(), dragStartLocal_);
    dragStartPosition_ = position_;
    // Gives Update a starting sample, so the first velocity of this drag does not include earlier
    // movement.
    prevPosition_ = position_;
    dragging_ = true;
    animating_ = false;
}

void CarouselScroller::OnDrag(PointerEventData& e) {
    if (!dragging_) return;
    const RectTransform* v = viewport ? viewport.get() : sceneObject()->rectTransform();
    Vector2 local;
    if (!v || !RectTransformUtility::ScreenPointToLocalPointInRectangle(*v, e.position, e.pressEventCamera(), local)) return;
    const Vector2 d = local - dragStartLocal_;
    // Dragging by one view length moves one item at sensitivity 1. In a 400 wide view, 100 to the
    // left gives +0.25. The offset is taken from the drag's start, so rounding does not build up
    // between events.
    const float moved = (horizontal ? -d.x : d.y) / ViewSize() * scrollSensitivity;
    set_position(dragStartPosition_ + moved);
}

void CarouselScroller::OnEndDrag(PointerEventData&) {
    dragging_ = false;
    // A release at rest snaps here. With velocity left, Update runs the fling and snaps once it
    // has slowed.
    if (velocity_ == 0 && snap) ScrollTo(static_cast<int>(std::floor(position_ + 0.5f)), snapDuration, snapEase);
}

void CarouselScroller::Update() {
    const float dt = Time::deltaTime();
    if (dragging_) {
        // Velocity is in items per second. It is left as it was when dt is zero, which would
        // otherwise divide by zero.
        if (dt > 0) velocity_ = (position_ - prevPosition_) / dt;
        prevPosition_ = position_;
        return;
    }
    if (animating_) {
        animTime_ += dt;
        const float t = animDuration_ > 0 ? animTime_ / animDuration_ : 1;
        set_position(animFrom_ + (animTo_ - animFrom_) * Evaluate(animEase_, t));
        if (t >= 1) {
            animating_ = false;
            if (loop && totalCount_ > 0) {
                // Keep the position near the first lap.
                const float n = static_cast<float>(totalCount_);
                // Assigned directly, without events, since a shift by whole laps leaves the same
                // item selected: with 10 items, 11 becomes 1.
                position_ = std::fmod(std::fmod(position_, n) + n, n);
            }
            // The callback is moved out and animating_ is already false, so it may start another
            // ScrollTo without being overwritten or cancelled here.
            if (auto done = std::move(animDone_)) done();
        }
        return;
    }
    if (velocity_ != 0) {
        // Raising the rate to dt makes the slowdown independent of frame rate. At 0.03, a velocity
        // of 10 falls to 0.3 after one second.
        velocity_ *= std::pow(decelerationRate, dt);
        const float before = position_;
        set_position(position_ + velocity_ * dt);
        // An unchanged position usually means the end of a list that does not loop. The fling
        // stops there instead of pushing against the limit until it decays.
        const bool stuck = position_ == before;
        if (std::fabs(velocity_) < 0.5f || stuck) {
            velocity_ = 0;
            if (snap) ScrollTo(static_cast<int>(std::floor(position_ + 0.5f)), snapDuration, snapEase);
        }
    }
}

std::unique_ptr<Component> CarouselScroller::Clone(CloneContext& ctx) const {
    auto copy = ctx.Copy(*this);
    copy->dragging_ = copy->animating_ = false;
    // The completion callback belongs to the original's scroll, which the copy does not continue.
    copy->animDone_ = nullptr;
    return copy;
}

// ---- CarouselView ----

void CarouselView::Start() {
    // UpdateContents also calls this, so contents may be supplied before the component has
    // started; listening_ keeps the listener from being added twice.
    if (CarouselScroller* s = scroller.get(); s && !listening_) {
        listening_ = true;
        s->onValueChanged.AddListener([this](float p) { UpdatePosition(p); });
    }
}

void CarouselView::UpdateContents(std::vector<std::any> items) {
    // Items are stored before the count is set, because SetTotalCount can raise onValueChanged and
    // so reach UpdatePosition, which reads items_.
    items_ = std::move(items);
    if (CarouselScroller* s = scroller.get()) {
        Start();
        s->SetTotalCount(itemCount());
    }
    Refresh();
}

void CarouselView::Refresh() {
    // An index of -1 matches no item, so the cells in view get UpdateContent again even if their
    // item number is the same.
    for (Cell& c : cells_) c.index = -1;
    UpdatePosition(currentPosition_);
}

void CarouselView::UpdatePosition(float position) {
    currentPosition_ = position;
    if (!cellFactory || cellInterval <= 0) return;
    SceneObject* parent = cellContainer ? cellContainer->sceneObject() : sceneObject();
    const int n = itemCount();
    const bool loop = scroller && scroller->loop;
    // Items whose p lies in [0, 1].
    const int first = static_cast<int>(std::ceil(position - scrollOffset / cellInterval));
    // Solves p = (i - position) * cellInterval + scrollOffset for p between 0 and 1. With interval
    // 0.2, offset 0.5 and position 3, the items run from ceil(0.5) = 1 to floor(5.5) = 5, with p
    // from 0.1 to 0.9.
    const int last = static_cast<int>(std::floor(position + (1 - scrollOffset) / cellInterval));
    std::vector<std::pair<int, float>> wanted;  // item slot (unwrapped), p
    for (int i = first; i <= last; ++i) {
        if (n == 0) break;
        if (!loop && (i < 0 || i >= n)) continue;
        wanted.push_back({i, (static_cast<float>(i) - position) * cellInterval + scrollOffset});
    }
    // The pool grows to the largest number of cells needed so far and does not shrink.
    while (cells_.size() < wanted.size()) {
        SceneObject* made = cellFactory(parent);
        if (!made) return;
        cells_.push_back({made, -1, 0});
    }
    for (size_t k = 0; k < cells_.size(); ++k) {
        Cell& cell = cells_[k];
        SceneObject* node = cell.node.get();
        if (!node) continue;
        if (k >= wanted.size()) {
            node->SetActive(false);
            // Forgetting the item makes the cell bind afresh when it is next needed.
            cell.index = -1;
            continue;
        }
        // A wanted entry exists only when n is above zero, so the modulo is valid. When looping
        // over few items, several slots can wrap to the same item.
        const int index = ((wanted[k].first % n) + n) % n;
        node->SetActive(true);
        auto* comp = FindOn<ICarouselCell>(node);
        // Cells take slots in order, so when the first visible item changes from 1 to 2, cell 0 is
        // rebound to item 2. Between such steps only p is updated.
        if (cell.index != index) {
            cell.index = index;
            if (comp) comp->UpdateContent(items_[static_cast<size_t>(index)], index);
        }
        cell.p = wanted[k].second;
        if (comp) comp->UpdatePosition(cell.p);
    }
}

std::vector<std::pair<int, float>> CarouselView::visibleCells() const {
    std::vector<std::pair<int, float>> out;
    for (const Cell& c : cells_)
        if (c.index >= 0 && c.node && c.node->activeSelf()) out.push_back({c.index, c.p});
    // Sorted by place along the strip rather than by item index, since a loop can show the last
    // item before the first.
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.second < b.second; });
    return out;
}

std::unique_ptr<Component> CarouselView::Clone(CloneContext& ctx) const {
    auto copy = ctx.Copy(*this);
    copy->cells_.clear();
    // Lets the copy add a listener of its own that updates its own cells.
    copy->listening_ = false;
    return copy;
}

// ---- PagedScrollRect ----

int PagedScrollRect::pageCount() const {
    // A negative count, the default, means counting the active children now; an explicit count,
    // even 0, replaces that.
    if (pageCount_ >= 0) return pageCount_;
    int n = 0;
    if (RectTransform* c = content.get()) {
        for (size_t i = 0; i < c->sceneObject()->childCount(); ++i)
            if (c->sceneObject()->GetChild(i)->activeSelf()) ++n;
    }
    return n;
}

// Later pages lie to the right, so the content moves left: page 2 in a 300 wide view is at -600.
float PagedScrollRect::PageX(int index) const { return -static_cast<float>(index) * viewBounds().width; }

void PagedScrollRect::SetPage(int index) {
    const bool changed = index != page_;
    page_ = index;
    if (changed) onPageChanged.Invoke(page_);
}

void PagedScrollRect::InitPage(int index) {
    const int n = pageCount();
    // With no pages the index falls back to 0, as the clamp would otherwise get an upper bound of
    // -1.
    index = n > 0 ? std::clamp(index, 0, n - 1) : 0;
    animating_ = false;
    StopMovement();
    if (content) SetContentAnchoredPosition({PageX(index), content->anchoredPosition().y});
    page_ = index;
    onPageChanged.Invoke(page_);
}

// The page number changes and is reported when the slide starts, not when it arrives. Out-of-range
// indexes are clamped, so NextPage on the last page stays there.
void PagedScrollRect::MoveToPage(int index) {
    const int n = pageCount();
    if (n <= 0 || !content) return;
    index = std::clamp(index, 0, n - 1);
    animFrom_ = content->anchoredPosition().x;
    animTo_ = PageX(index);
    animTime_ = 0;
    animating_ = animFrom_ != animTo_;
    if (!animating_) SetContentAnchoredPosition({animTo_, content->anchoredPosition().y});
    SetPage(index);
}

void PagedScrollRect::OnBeginDrag(PointerEventData& e) {
    // Stops the slide so that Update does not move the content against the pointer.
    animating_ = false;
    ScrollRect::OnBeginDrag(e);
    dragStartX_ = content ? content->anchoredPosition().x : 0;
    lastDragSpeed_ = 0;
}

void PagedScrollRect::OnDrag(PointerEventData& e) {
    ScrollRect::OnDrag(e);
    const float dt = Time::unscaledDeltaTime();
    // Speed of the latest drag event in pixels per unscaled second, compared with flickSpeed on
    // release.
    if (dt > 0) lastDragSpeed_ = e.delta.x / dt;
}

void PagedScrollRect::OnEndDrag(PointerEventData& e) {
    ScrollRect::OnEndDrag(e);
    if (!content) return;
    const float moved = content->anchoredPosition().x - dragStartX_;
    const float width = viewBounds().width;
    int target = page_;
    // Moving the content left shows the next page. With a 300 wide view and a fraction of 0.2,
    // more than 60 to the left turns the page, and so does a fast enough flick over a shorter
    // distance.
    if (moved < -width * turnFraction || lastDragSpeed_ < -flickSpeed) target = page_ + 1;
    if (moved > width * turnFraction || lastDragSpeed_ > flickSpeed) target = page_ - 1;
    MoveToPage(target);
    // Covers the case where MoveToPage starts no slide, for example with no pages, so the content
    // does not stay where the drag left it.
    if (!animating_) SetContentAnchoredPosition({PageX(page_), content->anchoredPosition().y});
}

void PagedScrollRect::Update() {
    if (!animating_ || !content) return;
    // Unscaled time lets pages turn while game time is slowed or paused.
    animTime_ += Time::unscaledDeltaTime();
    const float t = pageDuration > 0 ? animTime_ / pageDuration : 1;
    SetContentAnchoredPosition({animFrom_ + (animTo_ - animFrom_) * Evaluate(pageEase, t), content->anchoredPosition().y});
    if (t >= 1) animating_ = false;
}

std::unique_ptr<Component> PagedScrollRect::Clone(CloneContext& ctx) const {
    auto copy = ctx.Copy(*this);
    copy->animating_ = false;
    return copy;
}

}  // namespace Engine
