#pragma once
// A horizontal pager on the scroll view: one page shows at a time, centred; a drag released past
// a tenth of the page (or flicked) turns one page with a short sine ease-out snap, anything less
// springs back. An endless pager wraps round (with two pages the other page moves to whichever
// side the finger reveals); a carousel turns to the next page by itself after a pause, and stops
// while a finger drags. The page dots follow the current page.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Cancellation.h"
#include "engine/loop/Task.h"
#include "app/comic/FrameTween.h"
#include "engine/ui/ScrollRect.h"
#include "kit/widgets/OutGameUIPageInfoItemView.h"

namespace Ovani {

class OutGameUIPageScrollRect : public Engine::ScrollRect {
public:
    // A release turns the page when the content moved this share of the current page's width,
    // or when the finger's last step moved at least kFlickDistance.
    static constexpr float kPageTurnRatio = 0.1f;
    static constexpr float kFlickDistance = 5.0f;

    OutGameUIPageScrollRect();

    float scrollAnimationLength = 0.2f;
    bool isInfiniteScroll = false;
    bool isCarousel = false;
    float carouselTransitionTime = 3.0f;
    std::vector<Engine::Ref<OutGameUIPageInfoItemView>> pageInfoItems;
    // Told the new current page: at every InitPage and at the start of every page-turning snap.
    std::function<void(int)> ActionIsPageChange;

    int PageIndex() const { return prevPageIndex_; }
    int PageMax() const { return pageCount_; }
    bool IsOnlyTwoElements() const { return pageCount_ == 2; }
    float ContentCenterPositionX() const { return contentCenterPositionX_; }
    bool IsSnapping() const { return snap_.running(); }
    // Whether a carousel loop waits to turn the page.
    bool IsCarouselRunning() const { return carouselLoop_; }

    // The owner's order: RemoveAll, SetItem for each page, InitPage.
    void SetItem(Engine::SceneObject* item);
    void SetPageInfoItemViews(std::vector<Engine::Ref<OutGameUIPageInfoItemView>> items) {
        pageInfoItems = std::move(items);
    }
    void InitPage(int index);
    // Forgets the pages; their objects stay where they are for the owner to destroy or reuse.
    void RemoveAll();
    void PrevList();
    void NextList();

    // -1, 0 or +1: where the content's offset from the centre sends a release.
    int CalculateIndexMoveRange() const;

    void OnInitializePotentialDrag(Engine::PointerEventData& e) override;
    void OnBeginDrag(Engine::PointerEventData& e) override;
    void OnEndDrag(Engine::PointerEventData& e) override;
    void OnDrag(Engine::PointerEventData& e) override;
    void Update() override;
    void OnDestroy() override;

    std::unique_ptr<Engine::Component> Clone(Engine::CloneContext& ctx) const override;
    OVANI_REFS(OutGameUIPageScrollRect, pageInfoItems, pageRects_)

private:
    void SortingItem();
    void SetPosition(int moveIndex);
    void ChangePageInfoView(int index);
    void SetCurrent(int index);
    void StartSnap(float targetX);
    void StepSnap();
    // Stops a running snap and lays the pages out at once.
    void SettleSnap();
    void StopCarousel();
    void RestartCarousel();
    Engine::Task<void> CarouseUpdateTask(Engine::CancellationToken token);
    // Endless pager with two pages: puts the page that is not current left or right of it.
    void PlaceOtherPage(bool left);

    float PageWidth(int page) const;
    int Wrap(int page) const;
    float ContentX() const;
    void SetContentX(float x);

    // Shared only so the pager stays copyable: a copy drops it.
    std::shared_ptr<Engine::CancellationTokenSource> carouselTokenSource_;
    std::vector<Engine::Ref<Engine::RectTransform>> pageRects_;
    float contentWidth_ = 0;
    float contentCenterPositionX_ = 0;
    int pageCount_ = 0;
    bool isTwoPageLayoutLeft_ = false;
    int prevPageIndex_ = 0;
    float lastDragDeltaX_ = 0;
    bool carouselLoop_ = false;
    // The running snap: its clock, start and length.
    FrameTween snap_;
    float snapStartX_ = 0, snapLength_ = 0;
};

}  // namespace Ovani
