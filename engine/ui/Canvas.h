#pragma once
// The UI canvas: a root node whose RectTransform covers the screen. An overlay canvas maps one
// world unit to one screen pixel (its root sits at the screen centre, scaled by the scale
// factor); a camera canvas stands at the camera's plane distance, filling its view. The scaler
// picks the scale factor from the screen size. CanvasGroup's alpha, interactable and
// blocks-raycasts flags reach down the subtree (the product of alphas; any "off" wins) until a
// group that ignores its parents.
#include <cstdint>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace Engine {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100.0f;
    int sortingOrder = 0;
    // A nested canvas draws with its own sorting order instead of its parent's.
    bool overrideSorting = false;

    float scaleFactor() const { return scaleFactor_; }
    void set_scaleFactor(float value) { scaleFactor_ = value > 0.0001f ? value : 0.0001f; }
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // The camera through which screen points reach this canvas (none for overlay).
    Camera* eventCamera() const;

    // Places the root over the screen (scaler first). The UI pass does it every frame; tests and
    // the driver call it after changing the screen.
    void UpdateLayout();
    // Brings every live canvas up to date now, as the frame's pass does: scalers and roots, then
    // the layout of whatever changed since the last pass.
    static void ForceUpdateCanvases();
    // Lays every live canvas out whole, whatever changed (what the change tracking must match).
    static void ForceRebuildAllCanvases();
    // Root canvases of the current world, in draw order (the first is drawn first, lowest).
    static std::vector<Canvas*> RootCanvasesInDrawOrder();
    // Root canvases and nested canvases that override sorting, in draw order: each draws its
    // subtree except nested sorting canvases, which draw in their own place of this list.
    static std::vector<Canvas*> SortingCanvasesInDrawOrder();
    // Starts its own place in the draw order.
    bool isSortingRoot() const { return isRootCanvas() || overrideSorting; }

    // A canvas brings the per-frame canvas pass and the world's event system with it, so that a
    // screen needs nothing else to take touches.
    void OnEnable() override;
    void OnDisable() override;
    OVANI_REFS(Canvas, worldCamera)

private:
    float scaleFactor_ = 1.0f;
};

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

class CanvasScaler : public Component {
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080.0f, 1920.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;  // 0 width, 1 height
    float scaleFactor = 1.0f;         // constant pixel size

    // The factor for a screen of this size: log-space blend of the width and height ratios.
    float ScaleFor(Vector2 screenSize) const;
    // Sets the canvas on this object's factor.
    void Apply();
};

class CanvasGroup : public Component {
public:
    float alpha() const { return alpha_; }
    void set_alpha(float value);
    bool interactable() const { return interactable_; }
    void set_interactable(bool value);
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void set_blocksRaycasts(bool value);
    bool ignoreParentGroups = false;

    // Writes counted, so that "written only when it differs" can be checked.
    int alphaWrites = 0;
    int interactableWrites = 0;
    int blocksRaycastsWrites = 0;

    std::unique_ptr<Component> Clone(CloneContext& ctx) const override;

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
};

// What the groups above a node (and on it) say, with its canvas.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState EffectiveGroupState(const SceneObject& node);

struct RectTransformUtility {
    // The point where the screen point's ray meets the rect's plane, in the rect's space. False
    // when the ray runs parallel to the plane. A null camera means an overlay canvas.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector2& localPoint);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector3& worldPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                             const Camera* camera = nullptr);
    static Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint);
    // The rect's screen-space bounding box.
    static Rect ScreenRect(const RectTransform& rect, const Camera* camera);
};

}  // namespace Engine
