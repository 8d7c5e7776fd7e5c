#include "app/comic/TitleUIPageScrollRect.h"

#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/scene/SceneObject.h"

namespace Ovani {

TitleUIPageScrollRect::TitleUIPageScrollRect() {
    // The pager places the content itself: the scroll view only follows the finger.
    vertical = false;
    movementType = MovementType::Unrestricted;
}

std::unique_ptr<Engine::Component> TitleUIPageScrollRect::Clone(Engine::CloneContext& ctx) const {
    auto copy = ctx.Copy(*this);
    copy->scroll_ = {};
    return copy;
}

float TitleUIPageScrollRect::ContentX() const { return content ? content->anchoredPosition().x : 0.0f; }

void TitleUIPageScrollRect::SetContentX(float x) {
    if (!content) return;
    Engine::Vector2 p = content->anchoredPosition();
    p.x = x;
    content->set_anchoredPosition(p);
}

float TitleUIPageScrollRect::PageWidth(int index) const {
    if (index < 0 || index >= pageCount_) return 0.0f;
    Engine::RectTransform* r = pageRects_[static_cast<size_t>(index)].get();
    return r ? r->rect().width : 0.0f;
}

float TitleUIPageScrollRect::PageHeight(int index) const {
    if (index < 0 || index >= pageCount_) return 0.0f;
    Engine::RectTransform* r = pageRects_[static_cast<size_t>(index)].get();
    return r ? r->rect().height : 0.0f;
}

float TitleUIPageScrollRect::ContentHeight() const { return content ? content->rect().height : 0.0f; }

int TitleUIPageScrollRect::Wrap(int index) const {
    if (pageCount_ <= 0) return 0;
    return ((index % pageCount_) + pageCount_) % pageCount_;
}

void TitleUIPageScrollRect::SetItem(Engine::SceneObject* item) {
    if (!item || !content) return;
    item->SetParent(content->sceneObject(), false);
    Engine::RectTransform* r = item->rectTransform();
    pageRects_.emplace_back(r);
    contentWidth_ += r ? r->rect().width : 0.0f;
    ++pageCount_;
}

void TitleUIPageScrollRect::InitPage(int index) {
    StopScrollAnimation();
    if (pageCount_ > 0 && (index < 0 || index >= pageCount_)) {
        Engine::Debug::LogWarning("TitleUIPageScrollRect: page " + std::to_string(index) + " of " +
                                  std::to_string(pageCount_) + " is out of range");
        index = index < 0 ? 0 : pageCount_ - 1;
    }
    prevPageIndex_ = index;
    SortingItem();
    ActionIsPageChange.Invoke(index);
}

void TitleUIPageScrollRect::RemoveAll() {
    StopScrollAnimation();
    pageRects_.clear();
    contentWidth_ = 0;
    contentCenterPositionX_ = 0;
    pageCount_ = 0;
    prevPageIndex_ = 0;
}

void TitleUIPageScrollRect::SortingItem() {
    if (!content || pageCount_ <= 0) return;
    const bool twoEndless = isInfiniteScroll && pageCount_ == 2;
    float width = contentWidth_;
    if (twoEndless) width += PageWidth(OtherPageIndex());
    content->SetSizeWithCurrentAnchors(0, width);

    int center;
    if (pageCount_ < 3) {
        center = isInfiniteScroll ? pageCount_ / 2 : prevPageIndex_;
    } else {
        center = (pageCount_ - 1) / 2;
    }
    const bool firstPage = prevPageIndex_ == 0;
    const bool lastPage = prevPageIndex_ == pageCount_ - 1;

    float running = 0.0f;
    float offset = 0.0f;
    for (int slot = 0; slot < pageCount_; ++slot) {
        const int unwrapped = slot + prevPageIndex_ - center;
        const int index = Wrap(unwrapped);
        Engine::RectTransform* page = pageRects_[static_cast<size_t>(index)].get();
        if (!page) continue;
        bool placed = true;
        if (!isInfiniteScroll) {
            if (slot < center) placed = !firstPage || pageCount_ == 2;
            else if (slot > center) placed = !lastPage || pageCount_ == 2;
            // Only an endless pager wraps: a page that would wrap round lies on the other side
            // of the current one (lower indices lie to the left), so it waits hidden until the
            // window reaches it.
            placed = placed && unwrapped == index;
            page->sceneObject()->SetActive(placed);
        }
        if (!placed) continue;
        const float w = page->rect().width;
        page->set_localPosition({running, -page->rect().height / 2.0f, 0.0f});
        if (slot < center) offset += w;
        if (slot == center) offset += w / 2.0f;
        running += w;
    }
    contentCenterPositionX_ = -offset;
    SetContentX(contentCenterPositionX_);
    isTwoPageLayoutLeft_ = true;
}

int TitleUIPageScrollRect::OtherPageIndex() const {
    return prevPageIndex_ + 1 < pageCount_ ? prevPageIndex_ + 1 : prevPageIndex_ - 1;
}

void TitleUIPageScrollRect::PlaceOtherPage(bool left) {
    const int other = OtherPageIndex();
    if (other < 0 || other >= pageCount_) return;
    Engine::RectTransform* page = pageRects_[static_cast<size_t>(other)].get();
    if (!page) return;
    const float x = left ? 0.0f : PageWidth(0) + PageWidth(1);
    page->set_localPosition({x, -ContentHeight() / 2.0f, 0.0f});
    isTwoPageLayoutLeft_ = left;
}

void TitleUIPageScrollRect::SetPosition(int move, bool animate) {
    if (pageCount_ <= 0) return;
    int target = prevPageIndex_ + move;
    float targetX = contentCenterPositionX_;
    bool springBack = move == 0;
    if (!isInfiniteScroll) {
        if (target < 0) {
            target = 0;
            springBack = true;
        } else if (target >= pageCount_) {
            target = pageCount_ - 1;
            springBack = true;
        }
    } else {
        target = Wrap(target);
        if (pageCount_ == 2) {
            if (move < 0 && !isTwoPageLayoutLeft_) PlaceOtherPage(true);
            if (move > 0 && isTwoPageLayoutLeft_) PlaceOtherPage(false);
        }
    }
    if (!springBack) {
        const float step = PageWidth(prevPageIndex_) / 2.0f + PageWidth(target) / 2.0f;
        targetX = move < 0 ? contentCenterPositionX_ + step : contentCenterPositionX_ - step;
    }

    if (animate) {
        StartScrollAnimation(targetX);
        if (target != prevPageIndex_) {
            prevPageIndex_ = target;
            ActionIsPageChange.Invoke(target);
        }
    } else {
        SetContentX(targetX);
        if (target != prevPageIndex_) {
            prevPageIndex_ = target;
            ActionIsPageChange.Invoke(target);
            SortingItem();
        }
    }
}

void TitleUIPageScrollRect::PrevList() {
    StopScrollAnimation();
    SortingItem();
    if (isInfiniteScroll && pageCount_ == 2) PlaceOtherPage(true);
    SetPosition(-1, true);
}

void TitleUIPageScrollRect::NextList() {
    StopScrollAnimation();
    SortingItem();
    if (isInfiniteScroll && pageCount_ == 2) PlaceOtherPage(false);
    SetPosition(1, true);
}

void TitleUIPageScrollRect::OnInitializePotentialDrag(Engine::PointerEventData& e) {
    ScrollRect::OnInitializePotentialDrag(e);
    if (scroll_.tween.running()) {
        StopScrollAnimation();
        SortingItem();
    }
}

void TitleUIPageScrollRect::OnDrag(Engine::PointerEventData& e) {
    ScrollRect::OnDrag(e);
    lastDragDeltaX_ = e.delta.x;
    if (!isInfiniteScroll || pageCount_ != 2) return;
    if (ContentX() < contentCenterPositionX_) {
        if (isTwoPageLayoutLeft_) PlaceOtherPage(false);
    } else if (!isTwoPageLayoutLeft_) {
        PlaceOtherPage(true);
    }
}

int TitleUIPageScrollRect::ReleaseMove(float lastDragDeltaX) const {
    const float d = ContentX() - contentCenterPositionX_;
    const float width = PageWidth(prevPageIndex_);
    const float r = width > 0 ? d / width : 0.0f;
    int move = 0;
    if (d <= 0) {
        if (r <= -kPageTurnRatio) move = 1;
    } else if (r >= kPageTurnRatio) {
        move = -1;
    }
    if (move == 0 && std::fabs(lastDragDeltaX) >= kFlickDistance) move = lastDragDeltaX >= 0 ? -1 : 1;
    return move;
}

void TitleUIPageScrollRect::OnEndDrag(Engine::PointerEventData& e) {
    ScrollRect::OnEndDrag(e);
    StopMovement();
    SetPosition(ReleaseMove(lastDragDeltaX_), true);
}

void TitleUIPageScrollRect::StartScrollAnimation(float targetX) {
    scroll_.tween.Start();
    scroll_.startX = ContentX();
    scroll_.distance = targetX - scroll_.startX;
    // The first step belongs to the frame the snap starts in.
    StepScrollAnimation();
}

void TitleUIPageScrollRect::StepScrollAnimation() {
    if (!scroll_.tween.Advance()) return;
    const float elapsed = scroll_.tween.elapsed();
    if (elapsed <= scrollAnimationLength) {
        const float rate = scrollAnimationLength > 0 ? elapsed / scrollAnimationLength : 1.0f;
        SetContentX(scroll_.startX + scroll_.distance * FrameTween::SineOut(rate));
        return;
    }
    scroll_.tween.Stop();
    SortingItem();
}

void TitleUIPageScrollRect::Update() { StepScrollAnimation(); }

}  // namespace Ovani
