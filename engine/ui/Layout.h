#pragma once
// Layout groups place their active children in child order (the visible order of lists); a
// content size fitter sizes its node to what its layout group needs. The canvas pass runs them
// every frame, children's groups before their parents'.
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"

namespace Engine {

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1, preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
};

class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    // The size this group needs for its children along axis 0 (width) or 1 (height).
    virtual float PreferredSize(int axis) const = 0;
    virtual void SetLayout() = 0;
    // The children it lays out: active, without ignoreLayout.
    std::vector<RectTransform*> layoutChildren() const;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false, childControlHeight = false;
    bool childForceExpandWidth = true, childForceExpandHeight = true;
    bool reverseArrangement = false;
    float PreferredSize(int axis) const override;
    void SetLayout() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    bool vertical_;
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
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
    float PreferredSize(int axis) const override;
    void SetLayout() override;

private:
    int Columns(int count) const;
};

class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

// A child's size along an axis as a layout sees it.
float PreferredLayoutSize(const RectTransform& rt, int axis);
// Every layout group and fitter under root (inclusive), deepest first.
void RebuildLayouts(SceneObject& root);

struct LayoutRebuilder {
    static void ForceRebuildLayoutImmediate(RectTransform* rt) {
        if (rt && rt->sceneObject()) RebuildLayouts(*rt->sceneObject());
    }
};

}  // namespace Engine
