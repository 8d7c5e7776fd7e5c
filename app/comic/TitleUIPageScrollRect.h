#pragma once
// A horizontal pager on the scroll view: the current page stays centred, a drag released past a
// tenth of the page width (or flicked) turns one page, anything less springs back, and the
// buttons turn one page with the same short snap. Pages lie in index order, lower to the left.
// In endless mode the indices wrap around; with exactly two pages the other page is moved to
// whichever side the player drags towards. Otherwise the pages beyond either end are hidden.
#include <functional>
#include <vector>

#include "app/comic/FrameTween.h"
#include "engine/ui/ScrollRect.h"

namespace Ovani {

class TitleUIPageScrollRect : public Engine::ScrollRect {
public:
    // A release moves a page when it has moved the content this share of the current page's
    // width, or when its last drag step moved at least kFlickDistance.
    static constexpr float kPageTurnRatio = 0.1f;
    static constexpr float kFlickDistance = 5.0f;

    TitleUIPageScrollRect();

    float scrollAnimationLength = 0.2f;
    bool isInfiniteScroll = false;
    // Raised with the new current index.
    Engine::UiEvent<int> ActionIsPageChange;

    int PageIndex() const { return prevPageIndex_; }
    int PageMax() const { return pageCount_; }
    bool IsOnlyTwoElements() const { return pageCount_ == 2; }
    float contentWidth() const { return contentWidth_; }
    float contentCenterPositionX() const { return contentCenterPositionX_; }
    bool isTwoPageLayoutLeft() const { return isTwoPageLayoutLeft_; }
    bool isScrollAnimating() const { return scroll_.tween.running(); }
    const std::vector<Engine::Ref<Engine::RectTransform>>& pageRects() const { return pageRects_; }

    // Puts a page object under the content (keeping its local layout) as the next index.
    void SetItem(Engine::SceneObject* item);
    void InitPage(int index);
    // The left button: towards index - 1.
    void PrevList();
    // The right button: towards index + 1.
    void NextList();
    // Forgets the pages (their objects stay where they are).
    void RemoveAll();

    void OnInitializePotentialDrag(Engine::PointerEventData& e) override;
    void OnDrag(Engine::PointerEventData& e) override;
    void OnEndDrag(Engine::PointerEventData& e) override;
    void Update() override;
    void OnDestroy() override { StopScrollAnimation(); }
    std::unique_ptr<Engine::Component> Clone(Engine::CloneContext& ctx) const override;
    OVANI_REFS(TitleUIPageScrollRect, pageRects_)

    // -1, 0 or +1: where a release at this content position goes.
    int ReleaseMove(float lastDragDeltaX) const;

private:
    struct Snap {
        FrameTween tween;
        float startX = 0, distance = 0;
    };
    void SortingItem();
    void SetPosition(int move, bool animate);
    void StartScrollAnimation(float targetX);
    void StepScrollAnimation();
    void StopScrollAnimation() { scroll_.tween.Stop(); }
    void SetContentX(float x);
    float ContentX() const;
    float PageWidth(int index) const;
    float PageHeight(int index) const;
    int Wrap(int index) const;
    // Endless mode with two pages: moves the page that is not current to one side.
    void PlaceOtherPage(bool left);
    int OtherPageIndex() const;
    float ContentHeight() const;

    std::vector<Engine::Ref<Engine::RectTransform>> pageRects_;
    float contentWidth_ = 0;
    float contentCenterPositionX_ = 0;
    int pageCount_ = 0;
    bool isTwoPageLayoutLeft_ = false;
    int prevPageIndex_ = 0;
    float lastDragDeltaX_ = 0;
    Snap scroll_;
};

}  // namespace Ovani
