#pragma once
// A scroll view: dragging moves the content inside the viewport; on release it glides on with
// its velocity, slowing by the deceleration rate, and an elastic view springs back inside its
// bounds. The drag handlers are virtual so a screen's own scroll view (a pager) can extend them.
// Time is the unscaled frame time, as a scroll view keeps moving while the game is paused.
#include "engine/ui/Controls.h"
#include "engine/ui/EventSystem.h"

namespace Engine {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // this node when unset
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    UiEvent<Vector2> onValueChanged;

    Vector2 velocity() const { return velocity_; }
    void set_velocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = Vector2::zero(); }
    bool dragging() const { return dragging_; }

    // 0 at the left/bottom end, 1 at the right/top end.
    Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void set_normalizedPosition(Vector2 v) {
        SetNormalizedPosition(v.x, 0);
        SetNormalizedPosition(v.y, 1);
    }
    float horizontalNormalizedPosition() const;
    void set_horizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    float verticalNormalizedPosition() const;
    void set_verticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;

    // The content's rect and the view's rect, both in the view's space.
    Rect contentBounds() const;
    Rect viewBounds() const;

    std::unique_ptr<Component> Clone(CloneContext& ctx) const override;
    OVANI_REFS(ScrollRect, content, viewport)

protected:
    virtual void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedPosition(float value, int axis);
    RectTransform* viewRect() const;
    // How far the content must move to be back inside the view after moving by delta.
    Vector2 CalculateOffset(Vector2 delta) const;

private:
    void NotifyIfMoved();
    Vector2 velocity_{};
    Vector2 pointerStartLocal_{};
    Vector2 contentStart_{};
    Vector2 prevPosition_{};
    Vector2 lastNotified_{};
    bool dragging_ = false;
    bool notifiedOnce_ = false;
};

}  // namespace Engine
