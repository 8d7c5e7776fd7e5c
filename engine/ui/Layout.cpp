#include "engine/ui/Layout.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"

namespace Engine {

namespace {
float AlignFraction(TextAnchor a, int axis) {
    const int i = static_cast<int>(a);
    if (axis == 0) return (i % 3) * 0.5f;
    return (i / 3) * 0.5f;  // 0 upper, 1 lower (measured from the top)
}

// Places a child with its top-left corner at (x, y) below the parent's top-left corner.
void Place(RectTransform& child, float x, float y, float w, float h, bool setW, bool setH) {
    child.set_anchorMin({0, 1});
    child.set_anchorMax({0, 1});
    Vector2 size = child.sizeDelta();
    if (setW) size.x = w;
    if (setH) size.y = h;
    child.set_sizeDelta(size);
    const Vector2 pivot = child.pivot();
    child.set_anchoredPosition({x + pivot.x * size.x, -(y + (1.0f - pivot.y) * size.y)});
}

float Flexible(const RectTransform& rt, int axis) {
    if (auto* le = rt.GetComponent<LayoutElement>()) {
        const float f = axis == 0 ? le->flexibleWidth : le->flexibleHeight;
        return f > 0 ? f : 0;
    }
    return 0;
}
}  // namespace

std::vector<RectTransform*> LayoutGroup::layoutChildren() const {
    std::vector<RectTransform*> out;
    const SceneObject* o = sceneObject();
    for (size_t i = 0; i < o->childCount(); ++i) {
        SceneObject* c = o->GetChild(i);
        if (!c->activeSelf()) continue;
        if (auto* le = c->GetComponent<LayoutElement>(); le && le->enabled() && le->ignoreLayout) continue;
        if (RectTransform* rt = c->rectTransform()) out.push_back(rt);
    }
    return out;
}

float PreferredLayoutSize(const RectTransform& rt, int axis) {
    if (auto* le = rt.GetComponent<LayoutElement>(); le && le->enabled()) {
        const float p = axis == 0 ? le->preferredWidth : le->preferredHeight;
        const float m = axis == 0 ? le->minWidth : le->minHeight;
        if (p >= 0) return std::max(p, m);
        if (m >= 0) return m;
    }
    if (auto* g = rt.GetComponent<LayoutGroup>(); g && g->enabled()) return g->PreferredSize(axis);
    const Rect r = rt.rect();
    return axis == 0 ? r.width : r.height;
}

float HorizontalOrVerticalLayoutGroup::PreferredSize(int axis) const {
    const auto children = layoutChildren();
    const int main = vertical_ ? 1 : 0;
    float total = axis == 0 ? static_cast<float>(padding.horizontal()) : static_cast<float>(padding.vertical());
    float extent = 0;
    for (const RectTransform* c : children) {
        const float s = PreferredLayoutSize(*c, axis);
        if (axis == main) {
            extent += s;
        } else {
            extent = std::max(extent, s);
        }
    }
    if (axis == main && children.size() > 1) extent += spacing * static_cast<float>(children.size() - 1);
    return total + extent;
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    auto children = layoutChildren();
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    const Rect r = sceneObject()->rectTransform()->rect();
    const int main = vertical_ ? 1 : 0;
    const int cross = 1 - main;
    const float size[2] = {r.width, r.height};
    const float padStart[2] = {static_cast<float>(padding.left), static_cast<float>(padding.top)};
    const float padTotal[2] = {static_cast<float>(padding.horizontal()), static_cast<float>(padding.vertical())};
    const bool control[2] = {childControlWidth, childControlHeight};
    const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};

    std::vector<float> mainSize(children.size());
    float used = 0, flexTotal = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        mainSize[i] = PreferredLayoutSize(*children[i], main);
        used += mainSize[i];
        flexTotal += expand[main] ? 1.0f : Flexible(*children[i], main);
    }
    if (children.size() > 1) used += spacing * static_cast<float>(children.size() - 1);
    const float available = size[main] - padTotal[main];
    float extra = std::max(0.0f, available - used);
    std::vector<float> slot = mainSize;
    if (flexTotal > 0 && extra > 0) {
        for (size_t i = 0; i < children.size(); ++i) {
            const float share = expand[main] ? 1.0f : Flexible(*children[i], main);
            slot[i] += extra * share / flexTotal;
            if (control[main]) mainSize[i] = slot[i];
        }
        extra = 0;
    }
    float pos = padStart[main] + extra * AlignFraction(childAlignment, main);
    const float crossAvailable = size[cross] - padTotal[cross];
    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform& c = *children[i];
        float crossSize = PreferredLayoutSize(c, cross);
        if (control[cross] && expand[cross]) crossSize = crossAvailable;
        const float crossPos = padStart[cross] + (crossAvailable - crossSize) * AlignFraction(childAlignment, cross);
        const float mainPos = pos + (slot[i] - mainSize[i]) * AlignFraction(childAlignment, main);
        if (vertical_) {
            Place(c, crossPos, mainPos, crossSize, mainSize[i], control[0], control[1]);
        } else {
            Place(c, mainPos, crossPos, mainSize[i], crossSize, control[0], control[1]);
        }
        pos += slot[i] + spacing;
    }
}

int GridLayoutGroup::Columns(int count) const {
    if (constraint == Constraint::FixedColumnCount) return std::max(1, constraintCount);
    if (constraint == Constraint::FixedRowCount) {
        const int rows = std::max(1, constraintCount);
        return std::max(1, (count + rows - 1) / rows);
    }
    const float width = sceneObject()->rectTransform()->rect().width - static_cast<float>(padding.horizontal());
    const int fit = static_cast<int>((width + spacing.x) / (cellSize.x + spacing.x));
    return std::max(1, fit);
}

float GridLayoutGroup::PreferredSize(int axis) const {
    const int count = static_cast<int>(layoutChildren().size());
    const int cols = Columns(count);
    const int rows = count == 0 ? 0 : (count + cols - 1) / cols;
    if (axis == 0) return static_cast<float>(padding.horizontal()) + cols * cellSize.x + std::max(0, cols - 1) * spacing.x;
    return static_cast<float>(padding.vertical()) + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
}

void GridLayoutGroup::SetLayout() {
    const auto children = layoutChildren();
    const int cols = Columns(static_cast<int>(children.size()));
    for (size_t i = 0; i < children.size(); ++i) {
        const int col = static_cast<int>(i) % cols;
        const int row = static_cast<int>(i) / cols;
        Place(*children[i], padding.left + col * (cellSize.x + spacing.x), padding.top + row * (cellSize.y + spacing.y),
              cellSize.x, cellSize.y, true, true);
    }
}

void RebuildLayouts(SceneObject& root) {
    if (!root.activeInHierarchy()) return;
    for (size_t i = 0; i < root.childCount(); ++i) RebuildLayouts(*root.GetChild(i));
    RectTransform* rt = root.rectTransform();
    if (!rt || root.componentCount() < 2) return;  // only its transform: nothing to lay out
    LayoutGroup* group = nullptr;
    ContentSizeFitter* fitter = nullptr;
    for (size_t i = 0; i < root.componentCount(); ++i) {
        Component* c = root.GetComponentAt(i);
        if (!c->enabled()) continue;
        if (!group) group = dynamic_cast<LayoutGroup*>(c);
        if (!fitter) fitter = dynamic_cast<ContentSizeFitter*>(c);
    }
    if (fitter && group) {
        if (fitter->horizontalFit != ContentSizeFitter::FitMode::Unconstrained)
            rt->SetSizeWithCurrentAnchors(0, group->PreferredSize(0));
        if (fitter->verticalFit != ContentSizeFitter::FitMode::Unconstrained)
            rt->SetSizeWithCurrentAnchors(1, group->PreferredSize(1));
    }
    if (group) group->SetLayout();
}

}  // namespace Engine
