#include "kit/widgets/OutGameUIPageScrollRect.h"

#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/scene/SceneObject.h"
#include "framework/curves/EasingLerps.h"

namespace Ovani {

OutGameUIPageScrollRect::OutGameUIPageScrollRect() {
    // The pager places the content itself; the scroll view only follows the finger.
    vertical = false;
    movementType = MovementType::Unrestricted;
}

std::unique_ptr<Engine::Component> OutGameUIPageScrollRect::Clone(Engine::CloneContext& ctx) const {
    auto copy = ctx.Copy(*this);
    // A copy starts idle: no snap, no carousel of the original's.
    copy->snap_ = {};
    copy->carouselTokenSource_.reset();
    copy->carouselLoop_ = false;
    return copy;
}

float OutGameUIPageScrollRect::ContentX() const { return content ? content->anchoredPosition().x : 0.0f; }

void OutGameUIPageScrollRect::SetContentX(float x) {
    if (!content) return;
    Engine::Vector2 p = content->anchoredPosition();
    p.x = x;
    content->set_anchoredPosition(p);
}

float OutGameUIPageScrollRect::PageWidth(int page) const {
    if (page < 0 || page >= pageCount_) return 0.0f;
    const Engine::RectTransform* r = pageRects_[static_cast<size_t>(page)].get();
    return r ? r->rect().width : 0.0f;
}

int OutGameUIPageScrollRect::Wrap(int page) const {
    if (page < 0) return page + pageCount_;
    if (page >= pageCount_) return page - pageCount_;
    return page;
}

void OutGameUIPageScrollRect::SetItem(Engine::SceneObject* item) {
    if (!item || !content) return;
    item->SetParent(content->sceneObject(), false);
    Engine::RectTransform* r = item->rectTransform();
    pageRects_.emplace_back(r);
    contentWidth_ += r ? r->rect().width : 0.0f;
    ++pageCount_;
}

void OutGameUIPageScrollRect::InitPage(int index) {
    if (index < 0 || index >= pageCount_) {
        Engine::Debug::LogWarning("OutGameUIPageScrollRect: InitPage(" + std::to_string(index) + ") with " +
                                  std::to_string(pageCount_) + " pages is ignored");
        return;
    }
    StopCarousel();
    snap_.Stop();
    ChangePageInfoView(index);
    prevPageIndex_ = index;
    SortingItem();
    if (ActionIsPageChange) ActionIsPageChange(prevPageIndex_);
    RestartCarousel();
}

void OutGameUIPageScrollRect::RemoveAll() {
    StopCarousel();
    snap_.Stop();
    pageRects_.clear();
    contentWidth_ = 0;
    contentCenterPositionX_ = 0;
    pageCount_ = 0;
    prevPageIndex_ = 0;
}

void OutGameUIPageScrollRect::ChangePageInfoView(int index) {
    for (size_t j = 0; j < pageInfoItems.size(); ++j) {
        if (pageInfoItems[j]) pageInfoItems[j]->set_IsOn(static_cast<int>(j) == index);
    }
}

void OutGameUIPageScrollRect::SortingItem() {
    if (!content || pageCount_ <= 0) return;
    const int n = pageCount_;
    const int cur = prevPageIndex_;
    const bool twoEndless = isInfiniteScroll && n == 2;
    content->SetSizeWithCurrentAnchors(0, contentWidth_ + (twoEndless ? PageWidth(1 - cur) : 0.0f));

    int centre = (n - 1) / 2;
    if (n < 3) centre = isInfiniteScroll ? n / 2 : cur;

    // Which slot shows a page: every slot in an endless pager; otherwise the centre, the slots
    // left of it unless the first page is current, the slots right of it unless the last is
    // (with two pages both neighbours stay).
    auto shown = [&](int slot) {
        if (isInfiniteScroll || slot == centre) return true;
        if (slot < centre) return cur != 0 || n == 2;
        return cur != n - 1 || n == 2;
    };
    float running = 0.0f;
    float centreOffset = 0.0f;
    for (int slot = 0; slot < n; ++slot) {
        Engine::RectTransform* page = pageRects_[static_cast<size_t>(Wrap(slot + cur - centre))].get();
        if (!page) continue;
        const bool active = shown(slot);
        if (!isInfiniteScroll) page->sceneObject()->SetActive(active);
        if (!active) continue;
        const Engine::Rect r = page->rect();
        page->set_localPosition({running, -r.height / 2.0f, 0.0f});
        if (slot < centre) centreOffset += r.width;
        if (slot == centre) centreOffset += r.width / 2.0f;
        running += r.width;
    }
    contentCenterPositionX_ = -centreOffset;
    SetContentX(contentCenterPositionX_);
    isTwoPageLayoutLeft_ = true;
}

void OutGameUIPageScrollRect::PlaceOtherPage(bool left) {
    Engine::RectTransform* page = pageRects_[static_cast<size_t>(1 - prevPageIndex_)].get();
    if (page) {
        const float height = content ? content->rect().height : 0.0f;
        page->set_localPosition({left ? 0.0f : PageWidth(0) + PageWidth(1), -height / 2.0f, 0.0f});
    }
    isTwoPageLayoutLeft_ = left;
}

int OutGameUIPageScrollRect::CalculateIndexMoveRange() const {
    const float width = PageWidth(prevPageIndex_);
    // Without a page, or with a page of no width, there is no share to measure: stay.
    if (width <= 0.0f) return 0;
    const float offset = ContentX() - contentCenterPositionX_;
    const float share = offset / width;
    if (offset > 0) return share >= kPageTurnRatio ? -1 : 0;
    return share <= -kPageTurnRatio ? 1 : 0;
}

void OutGameUIPageScrollRect::SetPosition(int moveIndex) {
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
            if (moveIndex < 0 && !isTwoPageLayoutLeft_) PlaceOtherPage(true);
            if (moveIndex > 0 && isTwoPageLayoutLeft_) PlaceOtherPage(false);
        }
    }
    float targetX = contentCenterPositionX_;
    if (!stay) {
        const float step = PageWidth(cur) / 2.0f + PageWidth(target) / 2.0f;
        targetX += moveIndex < 0 ? step : -step;
    }
    StartSnap(targetX);
    // The page changes as the snap starts; the layout follows at its end.
    if (target != cur) {
        prevPageIndex_ = target;
        ChangePageInfoView(target);
        if (ActionIsPageChange) ActionIsPageChange(target);
    }
}

void OutGameUIPageScrollRect::StartSnap(float targetX) {
    snap_.Start();
    snapStartX_ = ContentX();
    snapLength_ = targetX - snapStartX_;
    StepSnap();  // the frame the snap starts in is its first step
}

void OutGameUIPageScrollRect::StepSnap() {
    if (!snap_.Advance()) return;
    const float elapsed = snap_.elapsed();
    if (elapsed <= scrollAnimationLength) {
        SetContentX(EasingLerps::EasingLerp(EasingLerps::EasingLerpsType::Sine, EasingLerps::EasingInOutType::EaseOut,
                                            elapsed, snapStartX_, snapLength_, scrollAnimationLength));
        return;
    }
    snap_.Stop();
    SortingItem();
}

void OutGameUIPageScrollRect::SettleSnap() {
    if (!snap_.running()) return;
    snap_.Stop();
    SortingItem();
}

void OutGameUIPageScrollRect::PrevList() {
    if (pageCount_ <= 0) return;
    SettleSnap();
    if (isInfiniteScroll && pageCount_ == 2) PlaceOtherPage(true);
    SetPosition(-1);
}

void OutGameUIPageScrollRect::NextList() {
    if (pageCount_ <= 0) return;
    SettleSnap();
    if (isInfiniteScroll && pageCount_ == 2) PlaceOtherPage(false);
    SetPosition(1);
}

void OutGameUIPageScrollRect::StopCarousel() {
    if (carouselTokenSource_) carouselTokenSource_->Cancel();
    carouselTokenSource_.reset();
    carouselLoop_ = false;
}

void OutGameUIPageScrollRect::RestartCarousel() {
    StopCarousel();
    carouselTokenSource_ = std::make_shared<Engine::CancellationTokenSource>();
    if (!isCarousel || pageCount_ <= 1) return;
    carouselLoop_ = true;
    CarouseUpdateTask(carouselTokenSource_->Token()).Forget("[PageScroll] ");
}

Engine::Task<void> OutGameUIPageScrollRect::CarouseUpdateTask(Engine::CancellationToken token) {
    while (!token.IsCancellationRequested()) {
        // A cancelled wait ends the loop; the pager may be gone by then, so touch nothing.
        auto wait = Engine::Delay(carouselTransitionTime, false, token).Quiet();
        if (co_await wait) co_return;
        NextList();
    }
}

void OutGameUIPageScrollRect::OnInitializePotentialDrag(Engine::PointerEventData& e) {
    ScrollRect::OnInitializePotentialDrag(e);
    if (pageCount_ <= 0) return;
    SettleSnap();
}

void OutGameUIPageScrollRect::OnBeginDrag(Engine::PointerEventData& e) {
    StopCarousel();
    ScrollRect::OnBeginDrag(e);
}

void OutGameUIPageScrollRect::OnDrag(Engine::PointerEventData& e) {
    // With no page there is nothing to drag.
    if (pageCount_ <= 0) return;
    ScrollRect::OnDrag(e);
    lastDragDeltaX_ = e.delta.x;
    if (!isInfiniteScroll || pageCount_ != 2) return;
    if (ContentX() < contentCenterPositionX_) {
        if (isTwoPageLayoutLeft_) PlaceOtherPage(false);
    } else if (!isTwoPageLayoutLeft_) {
        PlaceOtherPage(true);
    }
}

void OutGameUIPageScrollRect::OnEndDrag(Engine::PointerEventData& e) {
    ScrollRect::OnEndDrag(e);
    StopMovement();
    if (pageCount_ <= 0) return;
    int moveIndex = CalculateIndexMoveRange();
    if (moveIndex == 0 && PageWidth(prevPageIndex_) > 0.0f && std::fabs(lastDragDeltaX_) >= kFlickDistance) {
        moveIndex = lastDragDeltaX_ >= 0 ? -1 : 1;
    }
    lastDragDeltaX_ = 0;
    SetPosition(moveIndex);
    RestartCarousel();
}

void OutGameUIPageScrollRect::Update() { StepSnap(); }

void OutGameUIPageScrollRect::OnDestroy() {
    snap_.Stop();
    StopCarousel();
}

}  // namespace Ovani
