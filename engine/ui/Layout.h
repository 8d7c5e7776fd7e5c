#pragma once
// Layout groups place their active children in child order (the visible order of lists); a
// content size fitter sizes its node to what its layout group needs. A subtree is laid out one
// axis at a time, widths first (a height may depend on a width, as a grid's rows do on how many
// columns fit), each in two sweeps: the fitters deepest first (a node takes the size of its
// content), then the groups from the top down (each places its children inside the size its own
// parent just gave it). So one pass settles the tree, and a second one changes nothing.
//
// The canvas pass lays out, once a frame, only what changed: every setting here, and every rect
// value and child list the scene reports (LayoutHooks.h), tells the world's LayoutQueue, which
// lays out again the subtree of the changed node together with the layout groups above it that
// the node feeds.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/RecycledFrames.h"
#include "engine/scene/Component.h"
#include "engine/scene/LayoutHooks.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"

namespace Engine {

class World;

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

// A component whose settings feed the layout: changing one, enabling or disabling it marks its
// node for the next layout pass.
class LayoutComponent : public Component {
public:
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }
    // Marks this node's layout (its subtree and the groups above it) for the next pass.
    void SetDirty();

protected:
    template <class T>
    void Set(T& field, const T& value) {
        if (Same(field, value)) return;
        field = value;
        SetDirty();
    }

private:
    // Exact comparison: a setting that moves by less than a rounding step still counts.
    template <class T>
    static bool Same(const T& a, const T& b) {
        return a == b;
    }
    static bool Same(const Vector2& a, const Vector2& b) { return a.x == b.x && a.y == b.y; }
};

class LayoutElement : public LayoutComponent {
public:
    bool ignoreLayout() const { return ignoreLayout_; }
    void set_ignoreLayout(bool v) { Set(ignoreLayout_, v); }
    // Negative: not given.
    float minWidth() const { return minWidth_; }
    void set_minWidth(float v) { Set(minWidth_, v); }
    float minHeight() const { return minHeight_; }
    void set_minHeight(float v) { Set(minHeight_, v); }
    float preferredWidth() const { return preferredWidth_; }
    void set_preferredWidth(float v) { Set(preferredWidth_, v); }
    float preferredHeight() const { return preferredHeight_; }
    void set_preferredHeight(float v) { Set(preferredHeight_, v); }
    float flexibleWidth() const { return flexibleWidth_; }
    void set_flexibleWidth(float v) { Set(flexibleWidth_, v); }
    float flexibleHeight() const { return flexibleHeight_; }
    void set_flexibleHeight(float v) { Set(flexibleHeight_, v); }

private:
    bool ignoreLayout_ = false;
    float minWidth_ = -1, minHeight_ = -1, preferredWidth_ = -1, preferredHeight_ = -1;
    float flexibleWidth_ = -1, flexibleHeight_ = -1;
};

class LayoutGroup : public LayoutComponent {
public:
    RectOffset padding() const { return padding_; }
    void set_padding(const RectOffset& v) { Set(padding_, v); }
    TextAnchor childAlignment() const { return childAlignment_; }
    void set_childAlignment(TextAnchor v) { Set(childAlignment_, v); }
    // The size this group needs for its children along axis 0 (width) or 1 (height).
    virtual float PreferredSize(int axis) const = 0;
    // Places the children along one axis (0: left edge and width, 1: top edge and height)
    // inside this node's rect as it is now.
    virtual void SetLayoutAxis(int axis) = 0;
    // Both axes, widths first.
    void SetLayout() {
        SetLayoutAxis(0);
        SetLayoutAxis(1);
    }
    // The children it lays out: active, with a rect, without an enabled ignoreLayout.
    std::vector<RectTransform*> layoutChildren() const;

protected:
    // layoutChildren into storage of this group's own, reused from call to call.
    const std::vector<RectTransform*>& CollectChildren() const;
    float AlignFraction(int axis) const;

private:
    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    mutable std::vector<RectTransform*> children_;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return spacing_; }
    void set_spacing(float v) { Set(spacing_, v); }
    bool childControlWidth() const { return control_[0]; }
    void set_childControlWidth(bool v) { Set(control_[0], v); }
    bool childControlHeight() const { return control_[1]; }
    void set_childControlHeight(bool v) { Set(control_[1], v); }
    bool childForceExpandWidth() const { return expand_[0]; }
    void set_childForceExpandWidth(bool v) { Set(expand_[0], v); }
    bool childForceExpandHeight() const { return expand_[1]; }
    void set_childForceExpandHeight(bool v) { Set(expand_[1], v); }
    bool reverseArrangement() const { return reverseArrangement_; }
    void set_reverseArrangement(bool v) { Set(reverseArrangement_, v); }
    float PreferredSize(int axis) const override;
    void SetLayoutAxis(int axis) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    struct Slot {
        float size, room;  // along the main axis: the child's size, and the room it is given
    };
    bool vertical_;
    float spacing_ = 0;
    bool control_[2] = {false, false};
    bool expand_[2] = {true, true};
    bool reverseArrangement_ = false;
    std::vector<Slot> slots_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    Vector2 cellSize() const { return cellSize_; }
    void set_cellSize(const Vector2& v) { Set(cellSize_, v); }
    Vector2 spacing() const { return spacing_; }
    void set_spacing(const Vector2& v) { Set(spacing_, v); }
    Constraint constraint() const { return constraint_; }
    void set_constraint(Constraint v) { Set(constraint_, v); }
    int constraintCount() const { return constraintCount_; }
    void set_constraintCount(int v) { Set(constraintCount_, v); }
    float PreferredSize(int axis) const override;
    void SetLayoutAxis(int axis) override;

private:
    int Columns(int count) const;
    Vector2 cellSize_{100, 100};
    Vector2 spacing_{0, 0};
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

class ContentSizeFitter : public LayoutComponent {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit() const { return fit_[0]; }
    void set_horizontalFit(FitMode v) { Set(fit_[0], v); }
    FitMode verticalFit() const { return fit_[1]; }
    void set_verticalFit(FitMode v) { Set(fit_[1], v); }

private:
    FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

// A child's size along an axis as a layout sees it.
float PreferredLayoutSize(const RectTransform& rt, int axis);
// Lays out the whole subtree under root (inclusive) now, whatever changed.
void RebuildLayouts(SceneObject& root);

struct LayoutRebuilder {
    static void ForceRebuildLayoutImmediate(RectTransform* rt) {
        if (rt && rt->sceneObject()) RebuildLayouts(*rt->sceneObject());
    }
    // For a change the layout is not told of by itself (a text's font size, say).
    static void MarkLayoutForRebuild(RectTransform* rt) {
        if (rt) rt->NotifyLayout(LayoutChange::Layout);
    }
};

// The layout changes told since the last pass, one entry per node (the world's one listens to its
// SceneManager). LayOut reduces them to the fewest subtrees that cover them: a changed node's own,
// widened to its parent's for as long as the parent has a layout group that the node feeds.
class LayoutQueue final : public ILayoutListener {
public:
    explicit LayoutQueue(World& world);
    ~LayoutQueue();
    LayoutQueue(const LayoutQueue&) = delete;
    LayoutQueue& operator=(const LayoutQueue&) = delete;

    void LayoutChanged(RectTransform& rect, LayoutChange change) override;
    // Lays out the subtrees the queued changes reach, those `eligible` takes (the canvas pass:
    // under a live root canvas); the others are dropped, to be told again when they come in.
    void LayOut(const std::function<bool(const SceneObject&)>& eligible);
    // Forgets every queued change (everything was just laid out whole).
    void Clear();

    // What has been laid out in this world so far (tests read it).
    struct Counters {
        size_t subtrees = 0;
        size_t groups = 0;  // layout groups that placed their children
    };
    Counters counters;

    // While one lives, rect writes are the layout's own doing and no change to tell.
    class Quiet {
    public:
        explicit Quiet(LayoutQueue* queue) : queue_(queue) {
            if (queue_) ++queue_->quiet_;
        }
        ~Quiet() {
            if (queue_) --queue_->quiet_;
        }
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;

    private:
        LayoutQueue* queue_;
    };

private:
    World& world_;
    // On recycled blocks: each battle's new world queues its own as its interface is laid out.
    RecycledFrames::Vector<Ref<SceneObject>> queue_;
    RecycledFrames::Vector<Ref<SceneObject>> taking_;
    std::vector<SceneObject*> roots_;
    std::vector<SceneObject*> sorted_;
    enum : uint8_t { kUnknown, kEligible, kDropped, kDone };
    std::vector<uint8_t> state_;  // of each sorted_ entry
    int quiet_ = 0;
};

}  // namespace Engine
