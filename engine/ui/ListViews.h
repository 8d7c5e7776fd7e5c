#pragma once
// Scroll views built on ScrollRect and the event system:
// - RecyclingListView: a vertical list of many rows of known heights shown with a few pooled
//   cells; only the rows in view are bound, a cell that already shows its row is left alone;
//   scroll to a row, and read back or restore the scroll position.
// - CarouselScroller and CarouselView: a position measured in items, dragged, flung and
//   snapped, scrolled to an index with an easing over a time; the view lays its cells out by
//   each one's normalised place p in the strip.
// - PagedScrollRect: a horizontal scroll view that settles on whole pages.
#include <any>
#include <functional>
#include <vector>

#include "engine/ui/ScrollRect.h"

namespace Engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic };
float Evaluate(Ease ease, float t);

// A cell of a recycling list: a component on the cell's node.
class IRecyclingCell {
public:
    virtual ~IRecyclingCell() = default;
    virtual void UpdateItemData(const std::any& item, int index) = 0;
    virtual void Hide() {}
};

class RecyclingListView : public Component {
public:
    Ref<ScrollRect> scrollRect;
    // Makes a new cell node under the content (the pool grows as the view needs).
    std::function<SceneObject*(SceneObject* content)> cellFactory;
    float spacing = 0;
    float defaultHeight = 100;

    // Rows and their heights (a missing height is the default); the position is kept.
    void SetItemData(std::vector<std::any> items, std::vector<float> heights = {});
    void Clear();
    int itemCount() const { return static_cast<int>(items_.size()); }
    // Brings row `index` to the top of the view (as far as the list allows).
    void MoveToIndex(int index);
    // Distance scrolled from the top; restorable.
    float scrollPosition() const;
    void set_scrollPosition(float y);
    // Binds the rows now in view.
    void Refresh();

    int cellCount() const { return static_cast<int>(cells_.size()); }
    int bindCount() const { return bindCount_; }
    // The row a visible cell shows, -1 when hidden.
    std::vector<int> shownRows() const;

    void LateUpdate() override;
    std::unique_ptr<Component> Clone(CloneContext& ctx) const override;
    OVANI_REFS(RecyclingListView, scrollRect)

private:
    struct Cell {
        Ref<SceneObject> node;
        int row = -1;
    };
    float RowTop(int i) const { return tops_[static_cast<size_t>(i)]; }
    float contentHeight() const;
    float viewHeight() const;
    std::vector<std::any> items_;
    std::vector<float> heights_;
    std::vector<float> tops_;
    std::vector<Cell> cells_;
    int bindCount_ = 0;
    uint64_t generation_ = 0;
    std::vector<uint64_t> boundGeneration_;
};

class CarouselScroller : public Component,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
public:
    Ref<RectTransform> viewport;
    bool horizontal = true;
    // Wraps around the ends instead of stopping at them.
    bool loop = false;
    bool snap = true;
    float snapDuration = 0.35f;
    Ease snapEase = Ease::OutCubic;
    float decelerationRate = 0.03f;
    float scrollSensitivity = 1.0f;
    UiEvent<float> onValueChanged;
    UiEvent<int> onSelectionChanged;

    int totalCount() const { return totalCount_; }
    void SetTotalCount(int count);
    float position() const { return position_; }
    void set_position(float p);
    int selectedIndex() const { return selected_; }
    // Animates to index over `duration` seconds (scaled time) with the easing.
    void ScrollTo(int index, float duration, Ease ease = Ease::OutCubic, std::function<void()> onComplete = {});
    void JumpTo(int index);
    bool isScrolling() const { return animating_ || dragging_ || velocity_ != 0; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void Update() override;
    std::unique_ptr<Component> Clone(CloneContext& ctx) const override;
    OVANI_REFS(CarouselScroller, viewport)

private:
    float ViewSize() const;
    float Limit(float p) const;
    void UpdateSelection();
    int totalCount_ = 0;
    float position_ = 0;
    int selected_ = -1;
    bool dragging_ = false;
    float dragStartPosition_ = 0;
    Vector2 dragStartLocal_{};
    float prevPosition_ = 0;
    float velocity_ = 0;
    bool animating_ = false;
    float animFrom_ = 0, animTo_ = 0, animTime_ = 0, animDuration_ = 0;
    Ease animEase_ = Ease::Linear;
    std::function<void()> animDone_;
};

// A cell of a carousel: p runs 0..1 across the strip, 0.5 at the selected place.
class ICarouselCell {
public:
    virtual ~ICarouselCell() = default;
    virtual void UpdateContent(const std::any& item, int index) = 0;
    virtual void UpdatePosition(float p) = 0;
};

class CarouselView : public Component {
public:
    Ref<CarouselScroller> scroller;
    std::function<SceneObject*(SceneObject* parent)> cellFactory;
    Ref<RectTransform> cellContainer;
    float cellInterval = 0.2f;
    float scrollOffset = 0.5f;

    void UpdateContents(std::vector<std::any> items);
    // Rebinds every visible cell (content changed), or lays them out again (position changed).
    void Refresh();
    void Relayout() { UpdatePosition(currentPosition_); }
    void UpdatePosition(float position);
    int itemCount() const { return static_cast<int>(items_.size()); }
    // Index and p of each visible cell.
    std::vector<std::pair<int, float>> visibleCells() const;

    void Start() override;
    std::unique_ptr<Component> Clone(CloneContext& ctx) const override;
    OVANI_REFS(CarouselView, scroller, cellContainer)

private:
    struct Cell {
        Ref<SceneObject> node;
        int index = -1;
        float p = 0;
    };
    std::vector<std::any> items_;
    std::vector<Cell> cells_;
    float currentPosition_ = 0;
    bool listening_ = false;
};

class PagedScrollRect : public ScrollRect {
public:
    PagedScrollRect() {
        vertical = false;
        inertia = false;
        movementType = MovementType::Unrestricted;
    }
    float pageDuration = 0.25f;
    Ease pageEase = Ease::OutCubic;
    // A release after this fraction of a page (or a flick faster than flickSpeed px/s) turns it.
    float turnFraction = 0.2f;
    float flickSpeed = 1000.0f;
    UiEvent<int> onPageChanged;

    // Pages are the active children of the content, each one view wide, unless set.
    int pageCount() const;
    void set_pageCount(int count) { pageCount_ = count; }
    int currentPage() const { return page_; }
    // Shows page `index` at once and always reports it.
    void InitPage(int index);
    void NextPage() { MoveToPage(page_ + 1); }
    void PrevPage() { MoveToPage(page_ - 1); }
    void MoveToPage(int index);
    bool isMoving() const { return animating_; }

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void Update() override;
    std::unique_ptr<Component> Clone(CloneContext& ctx) const override;

private:
    float PageX(int index) const;
    void SetPage(int index);
    int pageCount_ = -1;
    int page_ = 0;
    float dragStartX_ = 0;
    float lastDragSpeed_ = 0;
    bool animating_ = false;
    float animFrom_ = 0, animTo_ = 0, animTime_ = 0;
};

}  // namespace Engine
