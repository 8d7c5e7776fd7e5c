#pragma once
// What every pager on the scroll view shares: the pages in index order (lower to the left), the
// layout that centres the current page between its neighbours, the release that turns a page
// when the content moved a tenth of the page (or the finger's last step was a flick) and springs
// back otherwise, and the short sine ease-out snap. An endless pager wraps round, and with two
// pages moves the other page to whichever side the finger reveals; otherwise the pages beyond
// either end are hidden. A pager with no page, or a current page of no width, moves nothing.
// The kinds say what a page change tells (page dots, a counter) and when a page may turn.
#include <vector>

#include "app/comic/FrameTween.h"
#include "engine/ui/ScrollRect.h"

namespace Ovani {

class PageScrollRectBase : public Engine::ScrollRect {
public:
    static constexpr float kPageTurnRatio = 0.1f;
    static constexpr float kFlickDistance = 5.0f;

    float scrollAnimationLength = 0.2f;
    bool isInfiniteScroll = false;

    int PageIndex() const { return prevPageIndex_; }
    int PageMax() const { return pageCount_; }
    bool IsOnlyTwoElements() const { return pageCount_ == 2; }
    float contentWidth() const { return contentWidth_; }
    float contentCenterPositionX() const { return contentCenterPositionX_; }
    bool isTwoPageLayoutLeft() const { return isTwoPageLayoutLeft_; }
    bool isScrollAnimating() const { return snap_.running(); }
    const std::vector<Engine::Ref<Engine::RectTransform>>& pageRects() const { return pageRects_; }

    // Puts a page object under the content (keeping its local layout) as the next index.
    void SetItem(Engine::SceneObject* item);
    // -1, 0 or +1: where a release at the content's position goes, given the finger's last step.
    int ReleaseMove(float lastDragDeltaX) const;

    void OnInitializePotentialDrag(Engine::PointerEventData& e) override;
    void OnDrag(Engine::PointerEventData& e) override;
    void Update() override { StepSnap(); }
    void OnDestroy() override { snap_.Stop(); }
    OVANI_REFS(PageScrollRectBase, pageRects_)

protected:
    PageScrollRectBase();
    PageScrollRectBase(const PageScrollRectBase& other);

    // Told the new current page (at the start of a snap that turns it).
    virtual void OnPageChanged(int index) = 0;

    // Lays the pages out round the current one and centres it.
    void SortingItem();
    // Turns by moveIndex (-1, 0, +1) with the snap, or at once.
    void SetPosition(int moveIndex, bool animate);
    // The buttons' turn: a running snap is settled first.
    void TurnPage(int direction);
    // The release of a drag: the inertia stopped, then the turn the release decides.
    void ReleaseDrag();
    void SetCurrentPage(int index) { prevPageIndex_ = index; }
    void ForgetPages();
    void StopSnap() { snap_.Stop(); }
    // Stops a running snap and lays the pages out at once.
    void SettleSnap();
    float PageWidth(int page) const;
    float lastDragDeltaX() const { return lastDragDeltaX_; }

    // In a pager that does not wrap, the page a slot would reach only by wrapping stays hidden.
    bool hidesWrappedPages_ = false;

private:
    void StartSnap(float targetX);
    void StepSnap();
    // Endless pager with two pages: puts the page that is not current left or right of it.
    void PlaceOtherPage(bool left);
    int Wrap(int page) const;
    float ContentX() const;
    void SetContentX(float x);

    std::vector<Engine::Ref<Engine::RectTransform>> pageRects_;
    float contentWidth_ = 0;
    float contentCenterPositionX_ = 0;
    int pageCount_ = 0;
    bool isTwoPageLayoutLeft_ = false;
    int prevPageIndex_ = 0;
    float lastDragDeltaX_ = 0;
    FrameTween snap_;
    float snapStartX_ = 0, snapLength_ = 0;
};

}  // namespace Ovani
