#pragma once
// What the UI layout reads of the scene: rect values and the children of UI nodes. The layout
// lays out again only what changed, so the scene tells it (through the listener the layout
// installs on the world's SceneManager) which node changed and how; without a listener nothing
// is told. A node is told once until the layout has taken its changes.
#include <cstdint>

namespace Engine {

class RectTransform;

enum class LayoutChange : uint8_t {
    // Where a node sits in its parent (its anchored position or pivot): only a layout group
    // above it, which puts it back, is concerned.
    Position = 1,
    // Anything that can change what a node measures or lays out: its size or anchors, its
    // children (added, removed, reordered, activated), itself activated, its layout components
    // and their settings, the content of its text. Its subtree is laid out again, with every
    // layout group above it that it feeds.
    Layout = 2,
};

class ILayoutListener {
public:
    virtual void LayoutChanged(RectTransform& rect, LayoutChange change) = 0;

protected:
    ~ILayoutListener() = default;
};

}  // namespace Engine
