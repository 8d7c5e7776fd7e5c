/*
 * Moves a content rectangle behind a view rectangle, by drag, by glide after release and by
 * normalized position. The drag handlers record where pointer and content started and place the
 * content from there; LateUpdate runs the glide and the spring while no drag is on, and measures
 * the velocity while one is. Both correct the position with CalculateOffset and write it through
 * the virtual SetContentAnchoredPosition. NotifyIfMoved compares positions, so moves made
 * elsewhere are reported at the next LateUpdate too.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/loop/FrameClock.h"
#include "engine/math/Mathf.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace Engine {

namespace {
// Damps an overshoot so that it nears viewSize but stays below it, keeping the sign. With 100 past
// the edge of a 200 view: 100 * 0.55 / 200 = 0.275, 1 - 1 / 1.275 = 0.216, so about 43 is shown.
float RubberDelta(float overStretching, float viewSize) {
    return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}
}  // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return sceneObject()->rectTransform();
}

Rect ScrollRect::viewBounds() const {
    RectTransform* v = viewRect();
    return v ? v->rect() : Rect{};
}

Rect ScrollRect::contentBounds() const {
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (!c || !v) return {};
    Vector3 corners[4];
    // Taking the extremes of all four corners gives an upright box in view space even when the
    // content is rotated or scaled.
    c->GetWorldCorners(corners);
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const Vector3& w : corners) {
        const Vector3 p = v->InverseTransformPoint(w);
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    return Rect::MinMaxRect(minX, minY, maxX, maxY);
}

// Works on the bounds as they are now, so delta must be relative to the current position. For a
// view of 0..100 and content that would lie at -150..50, the result on that axis is 50.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset{};
    if (movementType == MovementType::Unrestricted) return offset;
    const Rect view = viewBounds();
    Rect cb = contentBounds();
    // The content is at least as large as the view in the checks.
    auto axisOffset = [&](int axis) {
        float cmin = axis == 0 ? cb.xMin() : cb.yMin();
        float cmax = axis == 0 ? cb.xMax() : cb.yMax();
        const float vmin = axis == 0 ? view.xMin() : view.yMin();
        const float vmax = axis == 0 ? view.xMax() : view.yMax();
        const float d = axis == 0 ? delta.x : delta.y;
        const float size = cmax - cmin, viewSize = vmax - vmin;
        // Widening the smaller content to the view size makes the two edge checks below pull it to
        // one fixed edge. Vertically, content at 20..60 in a view of 0..100 becomes -40..60 and
        // yields 40, which brings its top to 100.
        if (size < viewSize) {
            // Pinned to the top (vertical) or left (horizontal) edge.
            if (axis == 1) {
                cmin = cmax - viewSize;
            } else {
                cmax = cmin + viewSize;
            }
        }
        cmin += d;
        cmax += d;
        if (cmin > vmin) return vmin - cmin;
        if (cmax < vmax) return vmax - cmax;
        return 0.0f;
    };
    if (horizontal) offset.x = axisOffset(0);
    if (vertical) offset.y = axisOffset(1);
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content.get();
    if (!c) return;
    const Vector2 now = c->anchoredPosition();
    // A locked axis keeps its present value, so callers may pass a full position and leave
    // velocity on that axis.
    if (!horizontal) position.x = now.x;
    if (!vertical) position.y = now.y;
    if (position != now) c->set_anchoredPosition(position);
}

float ScrollRect::horizontalNormalizedPosition() const {
    const Rect cb = contentBounds(), vb = viewBounds();
    // Content that fits has nothing to scroll; answering 0 or 1 here keeps the division below from
    // a zero or negative divisor.
    if (cb.width <= vb.width) return vb.xMin() > cb.xMin() ? 1.0f : 0.0f;
    return (vb.xMin() - cb.xMin()) / (cb.width - vb.width);
}

float ScrollRect::verticalNormalizedPosition() const {
    const Rect cb = contentBounds(), vb = viewBounds();
    if (cb.height <= vb.height) return vb.yMin() > cb.yMin() ? 1.0f : 0.0f;
    return (vb.yMin() - cb.yMin()) / (cb.height - vb.height);
}

// Inverts the getters: with 100 hidden, a view minimum of 0 and value 0.5, the content minimum
// goes to -50. The value isn't clamped, and the position is set directly, past the horizontal and
// vertical switches and the virtual setter.
void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = content.get();
    if (!c) return;
    const Rect cb = contentBounds(), vb = viewBounds();
    const float contentSize = axis == 0 ? cb.width : cb.height;
    const float viewSize = axis == 0 ? vb.width : vb.height;
    const float hidden = contentSize - viewSize;
    const float contentMin = axis == 0 ? cb.xMin() : cb.yMin();
    const float viewMin = axis == 0 ? vb.xMin() : vb.yMin();
    const float wantedMin = viewMin - value * hidden;
    const float shift = wantedMin - contentMin;
    // Content space and view space share their scale here (the content is a child of the view).
    Vector2 p = c->anchoredPosition();
    if (std::fabs(shift) < 0.01f) return;
    (axis == 0 ? p.x : p.y) += shift;
    c->set_anchoredPosition(p);
    // The glide on this axis would carry the content off the position just set; the other axis
    // keeps its speed.
    velocity_ = axis == 0 ? Vector2(0, velocity_.y) : Vector2(velocity_.x, 0);
    NotifyIfMoved();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = Vector2::zero(); }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    // From the press, so the content stays under the finger across the drag threshold.
    RectTransformUtility::ScreenPointToLocalPointInRectangle(*viewRect(), e.pressPosition, e.pressEventCamera(), pointerStartLocal_);
    contentStart_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !isActiveAndEnabled() || !content) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*viewRect(), e.position, e.pressEventCamera(), local))
        return;
    // Computed from the start of the drag and not from the last event, so rounding and rubber
    // damping don't add up over many events.
    Vector2 position = contentStart_ + (local - pointerStartLocal_);
    const Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        const Rect vb = viewBounds();
        // The offset has already put the content on its edge; subtracting the damped amount lets
        // it out again by a part of the overshoot.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, vb.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, vb.height);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = Vector2::zero();
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    const float dt = Time::unscaledDeltaTime();
    const Vector2 offset = CalculateOffset(Vector2::zero());
    if (!dragging_ && dt > 0 && (offset != Vector2::zero() || velocity_ != Vector2::zero())) {
        Vector2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& v = axis == 0 ? velocity_.x : velocity_.y;
            float& p = axis == 0 ? position.x : position.y;
            const float off = axis == 0 ? offset.x : offset.y;
            if (movementType == MovementType::Elastic && off != 0) {
                float speed = v;
                // The spring starts from the current velocity, so a fast release runs on a little
                // before it turns back.
                p = Mathf::SmoothDamp(p, p + off, speed, elasticity, 1e30f, dt);
                v = std::fabs(speed) < 1 ? 0 : speed;
            } else if (inertia) {
                // The rate is what remains after one second, whatever the frame rate: at 0.135 a
                // speed of 1000 falls to 135. Below 1 it is cut to 0, as the decay alone would not
                // end.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                p += v * dt;
            } else {
                v = 0;
            }
        }
        // The glide may have crossed an edge within this frame, so the bounds are checked again at
        // the new position.
        if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        const Vector2 measured = (c->anchoredPosition() - prevPosition_) / dt;
        // Blends in about a sixth of the measured speed at 60 frames a second, so one jerky frame
        // before release doesn't decide the glide.
        velocity_ = Vector2::Lerp(velocity_, measured, dt * 10);
    }
    prevPosition_ = c->anchoredPosition();
    NotifyIfMoved();
}

void ScrollRect::NotifyIfMoved() {
    RectTransform* c = content.get();
    if (!c) return;
    const Vector2 p = c->anchoredPosition();
    // The first call just records the starting position and raises no event. The position is
    // stored before Invoke, so a listener that moves the content is compared with the new value.
    if (notifiedOnce_ && p == lastNotified_) return;
    const bool first = !notifiedOnce_;
    notifiedOnce_ = true;
    lastNotified_ = p;
    if (!first) onValueChanged.Invoke(normalizedPosition());
}

std::unique_ptr<Component> ScrollRect::Clone(CloneContext& ctx) const {
    auto copy = ctx.Copy(*this);
    // The copy begins at rest, even when the source is being dragged or is gliding.
    copy->dragging_ = false;
    copy->velocity_ = Vector2::zero();
    return copy;
}

}  // namespace Engine
