/*
 * Keeps the pages as a row of slots under the content and moves the content so that the current
 * page is centred. A drag moves the content freely; its release becomes a move of -1, 0 or +1,
 * SetPosition turns that into a target x, and the snap eases towards it from Update. SortingItem
 * then lays the row out again round the current page and recentres the content. Offsets are
 * measured from the centre position of the last layout, so a running snap is settled before a new
 * touch or button turn builds on it.
 */
#include "app/comic/PageScrollRectBase.h"

#include <cmath>

#include "engine/scene/SceneObject.h"
#include "framework/curves/EasingLerps.h"

namespace Ovani {

PageScrollRectBase::PageScrollRectBase() {
    // The pager places the content itself: the scroll view only follows the finger.
    vertical = false;
    movementType = MovementType::Unrestricted;
}

// A copy starts idle: the original's running snap stays the original's.
PageScrollRectBase::PageScrollRectBase(const PageScrollRectBase& other) : Engine::ScrollRect(other) {
    scrollAnimationLength = other.scrollAnimationLength;
    isInfiniteScroll = other.isInfiniteScroll;
    hidesWrappedPages_ = other.hidesWrappedPages_;
    pageRects_ = other.pageRects_;
    contentWidth_ = other.contentWidth_;
    contentCenterPositionX_ = other.contentCenterPositionX_;
    pageCount_ = other.pageCount_;
    isTwoPageLayoutLeft_ = other.isTwoPageLayoutLeft_;
    prevPageIndex_ = other.prevPageIndex_;
}

float PageScrollRectBase::ContentX() const { return content ? content->anchoredPosition().x : 0.0f; }

void PageScrollRectBase::SetContentX(float x) {
    if (!content) return;
    Engine::Vector2 p = content->anchoredPosition();
    p.x = x;
    content->set_anchoredPosition(p);
}

// An index out of range or a page that is gone has width 0, which ReleaseMove takes as a reason to
// stay.
float PageScrollRectBase::PageWidth(int page) const {
    if (page < 0 || page >= pageCount_) return 0.0f;
    const Engine::RectTransform* r = pageRects_[static_cast<size_t>(page)].get();
    return r ? r->rect().width : 0.0f;
}

// The remainder of a negative number is negative in C++, hence the second step: with 3 pages, -1
// gives -1 + 3 = 2.
int PageScrollRectBase::Wrap(int page) const {
    if (pageCount_ <= 0) return 0;
    return ((page % pageCount_) + pageCount_) % pageCount_;
}

// Only adds the page to the bookkeeping; positions come with the next SortingItem. The list and
// the count grow together, which the indexing elsewhere relies on.
void PageScrollRectBase::SetItem(Engine::SceneObject* item) {
    if (!item || !content) return;
    item->SetParent(content->sceneObject(), false);
    Engine::RectTransform* r = item->rectTransform();
    pageRects_.emplace_back(r);
    contentWidth_ += r ? r->rect().width : 0.0f;
    ++pageCount_;
}

// Clears the bookkeeping only; the page objects stay under the content.
void PageScrollRectBase::ForgetPages() {
    snap_.Stop();
    pageRects_.clear();
    contentWidth_ = 0;
    contentCenterPositionX_ = 0;
    pageCount_ = 0;
    prevPageIndex_ = 0;
}

// Walks the slots from left to right and gives each the page at its distance from the current one.
// With 5 pages the centre is slot 2, so with page 0 current, slot 0 stands for -2 and wraps to
// page 3. Visible pages are set edge to edge, and the widths left of the centre plus half the
// current page give the content's offset.
void PageScrollRectBase::SortingItem() {
    if (!content || pageCount_ <= 0) return;
    const int n = pageCount_;
    const int cur = prevPageIndex_;
    const bool twoEndless = isInfiniteScroll && n == 2;
    const int other = cur + 1 < n ? cur + 1 : cur - 1;
    // With two endless pages the other one may stand on either side, so the strip needs room for a
    // third slot.
    content->SetSizeWithCurrentAnchors(0, contentWidth_ + (twoEndless ? PageWidth(other) : 0.0f));

    int centre = (n - 1) / 2;
    // Two endless pages put the current one in slot 1 with the other to its left. Without wrapping
    // the centre is the current index, so each page keeps the slot of its own number.
    if (n < 3) centre = isInfiniteScroll ? n / 2 : cur;
    // Which slot shows its page: every slot of an endless pager; otherwise the centre, the slots
    // left of it unless the first page is current, those right of it unless the last is (with
    // two pages both neighbours stay).
    auto shown = [&](int slot, int unwrapped, int page) {
        if (isInfiniteScroll) return true;
        bool s = slot == centre || (slot < centre ? cur != 0 || n == 2 : cur != n - 1 || n == 2);
        // With 5 pages and page 1 current, slot 0 stands for -1 and would show page 4; this flag
        // hides it.
        return s && (!hidesWrappedPages_ || unwrapped == page);
    };
    float running = 0.0f;
    float centreOffset = 0.0f;
    for (int slot = 0; slot < n; ++slot) {
        const int unwrapped = slot + cur - centre;
        const int index = Wrap(unwrapped);
        Engine::RectTransform* page = pageRects_[static_cast<size_t>(index)].get();
        if (!page) continue;
        const bool active = shown(slot, unwrapped, index);
        if (!isInfiniteScroll) page->sceneObject()->SetActive(active);
        // A hidden page takes up no width, so the row starts at the first visible one.
        if (!active) continue;
        const Engine::Rect r = page->rect();
        page->set_localPosition({running, -r.height / 2.0f, 0.0f});
        if (slot < centre) centreOffset += r.width;
        if (slot == centre) centreOffset += r.width / 2.0f;
        running += r.width;
    }
    // With pages 1080 wide and two visible to the left, the offset is 2 x 1080 + 540 = 2700 and
    // the content goes to x = -2700.
    contentCenterPositionX_ = -centreOffset;
    SetContentX(contentCenterPositionX_);
    // Matches slot 0 of the endless two-page layout, where the other page has just been put.
    isTwoPageLayoutLeft_ = true;
}

// The current page keeps the middle place and only the other one moves: with two pages 1080 wide
// the current is at 1080 and the other goes to 0 or 2160.
void PageScrollRectBase::PlaceOtherPage(bool left) {
    const int other = prevPageIndex_ + 1 < pageCount_ ? prevPageIndex_ + 1 : prevPageIndex_ - 1;
    if (other < 0 || other >= pageCount_) return;
    if (Engine::RectTransform* page = pageRects_[static_cast<size_t>(other)].get()) {
        const float height = content ? content->rect().height : 0.0f;
        page->set_localPosition({left ? 0.0f : PageWidth(0) + PageWidth(1), -height / 2.0f, 0.0f});
    }
    isTwoPageLayoutLeft_ = left;
}

// Content moved right uncovers the lower index, so a positive offset turns by -1. On a 1080 wide
// page the turn needs an offset of 108.
int PageScrollRectBase::ReleaseMove(float lastDragDeltaX) const {
    const float width = PageWidth(prevPageIndex_);
    // Without a page, or with a page of no width, there is no share to measure: stay.
    if (width <= 0.0f) return 0;
    const float offset = ContentX() - contentCenterPositionX_;
    const float share = offset / width;
    int move = 0;
    if (offset > 0) {
        if (share >= kPageTurnRatio) move = -1;
    } else if (share <= -kPageTurnRatio) {
        move = 1;
    }
    // The flick decides only when the distance did not: an offset of 50 with a last step of 8
    // still turns by -1, while a last step of 3 springs back.
    if (move == 0 && std::fabs(lastDragDeltaX) >= kFlickDistance) move = lastDragDeltaX >= 0 ? -1 : 1;
    return move;
}

// A move past either end of a pager that does not wrap keeps the current centre as its target, so
// the content springs back and no page change is told.
void PageScrollRectBase::SetPosition(int moveIndex, bool animate) {
    if (pageCount_ <= 0) return;
    const int cur = prevPageIndex_;
    int target = cur + moveIndex;
    bool stay = moveIndex == 0;
    if (!isInfiniteScroll) {
        if (target < 0 || target >= pageCount_) {
            target = target < 0 ? 0 : pageCount_ - 1;
            stay = true;
        }
    } else {
        target = Wrap(target);
        if (pageCount_ == 2) {
            // The other page must stand on the side the content is about to uncover, or the turn
            // would run into an empty place.
            if (moveIndex < 0 && !isTwoPageLayoutLeft_) PlaceOtherPage(true);
            if (moveIndex > 0 && isTwoPageLayoutLeft_) PlaceOtherPage(false);
        }
    }
    float targetX = contentCenterPositionX_;
    if (!stay) {
        // Half of each page, because their widths may differ: from a 1080 page to an 800 one the
        // centres are 540 + 400 = 940 apart.
        const float step = PageWidth(cur) / 2.0f + PageWidth(target) / 2.0f;
        targetX += moveIndex < 0 ? step : -step;
    }
    if (animate) {
        StartSnap(targetX);
    } else {
        SetContentX(targetX);
    }
    // The page changes as the snap starts; the layout follows at its end.
    if (target != cur) {
        // The index is set before the call, so an override that reads PageIndex sees the new page.
        prevPageIndex_ = target;
        OnPageChanged(target);
        if (!animate) SortingItem();
    }
}

// Settling first puts the content back on a fresh layout, so a quick second press moves a whole
// page from there and not from the middle of a snap.
void PageScrollRectBase::TurnPage(int direction) {
    if (pageCount_ <= 0) return;
    SettleSnap();
    if (isInfiniteScroll && pageCount_ == 2) PlaceOtherPage(direction < 0);
    SetPosition(direction, true);
}

void PageScrollRectBase::ReleaseDrag() {
    StopMovement();
    if (pageCount_ <= 0) return;
    const int move = ReleaseMove(lastDragDeltaX_);
    // Cleared so that a later release without a drag does not pass for a flick.
    lastDragDeltaX_ = 0;
    SetPosition(move, true);
}

void PageScrollRectBase::StartSnap(float targetX) {
    snap_.Start();
    snapStartX_ = ContentX();
    snapLength_ = targetX - snapStartX_;
    StepSnap();  // the frame the snap starts in is its first step
}

void PageScrollRectBase::StepSnap() {
    if (!snap_.Advance()) return;
    const float elapsed = snap_.elapsed();
    // Past its length the snap does not ease to the end value; SortingItem sets the exact position
    // instead.
    if (elapsed <= scrollAnimationLength) {
        SetContentX(EasingLerps::EasingLerp(EasingLerps::EasingLerpsType::Sine, EasingLerps::EasingInOutType::EaseOut,
                                            elapsed, snapStartX_, snapLength_, scrollAnimationLength));
        return;
    }
    snap_.Stop();
    SortingItem();
}

void PageScrollRectBase::SettleSnap() {
    if (!snap_.running()) return;
    snap_.Stop();
    SortingItem();
}

void PageScrollRectBase::OnInitializePotentialDrag(Engine::PointerEventData& e) {
    ScrollRect::OnInitializePotentialDrag(e);
    // A snap left running would go on writing the content's x against the finger.
    SettleSnap();
}

void PageScrollRectBase::OnDrag(Engine::PointerEventData& e) {
    // With no page there is nothing to drag.
    if (pageCount_ <= 0) return;
    ScrollRect::OnDrag(e);
    lastDragDeltaX_ = e.delta.x;
    if (!isInfiniteScroll || pageCount_ != 2) return;
    // Content left of its centre uncovers the right side, so the other page is moved there; the
    // flag avoids placing it again at each step.
    if (ContentX() < contentCenterPositionX_) {
        if (isTwoPageLayoutLeft_) PlaceOtherPage(false);
    } else if (!isTwoPageLayoutLeft_) {
        PlaceOtherPage(true);
    }
}

}  // namespace Ovani
