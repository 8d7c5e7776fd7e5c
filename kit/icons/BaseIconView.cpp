/*
 * Keeps an icon's picture, greyed copy, hit area and scale in step with its state and requested
 * size. Waking records the design rectangle, and SetSize later divides by it. A change of state
 * goes through ApplyLayout, which ends a running press before it switches the greyed copy and the
 * touch area.
 */
#include "kit/icons/BaseIconView.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani {

void SetGroupVisible(Engine::CanvasGroup* group, bool isVisible) {
    if (!group) return;
    const float alpha = isVisible ? 1.0f : 0.0f;
    if (group->alpha() != alpha) group->set_alpha(alpha);
    if (group->blocksRaycasts() != isVisible) group->set_blocksRaycasts(isVisible);
}

BaseIconView::BaseIconView(const BaseIconView& other)
    : PressGestureButton(other),
      image(other.image),
      disabledImage(other.disabledImage),
      canvasGroup(other.canvasGroup),
      baseRectTransform(other.baseRectTransform),
      iconState_(other.iconState_),
      originalSize_(other.originalSize_) {}

void BaseIconView::Awake() { CaptureDesignSize(); }

void BaseIconView::CaptureDesignSize() {
    if (Engine::RectTransform* rt = baseRectTransform.get()) originalSize_ = rt->rect().size();
}

void BaseIconView::set_IconState(IconState state) {
    if (state == iconState_) return;
    iconState_ = state;
    ApplyLayout();
}

void BaseIconView::ApplyLayout() {
    ResetTriggers();
    CancelPress();
    SetTrigger(NormalTriggerName);
    bool greyed = false, touches = true;
    switch (iconState_) {
        case IconState::Normal: greyed = false; touches = true; break;
        case IconState::Disable: greyed = true; touches = false; break;
        case IconState::NoInteractable: greyed = false; touches = false; break;
        case IconState::DisableInteractable: greyed = true; touches = true; break;
        // A value outside the enum keeps the greyed copy and hit area it had, though the press has
        // already ended.
        default: return;
    }
    if (Engine::Image* grey = disabledImage.get()) grey->sceneObject()->SetActive(greyed);
    SetHitArea(touches);
}

void BaseIconView::SetSize(Engine::Vector2 size) {
    Engine::RectTransform* rt = baseRectTransform.get();
    if (!rt) return;
    // With a design width of 200, a request for 100 gives a scale of 0.5; a zero design side keeps
    // scale 1 instead of dividing by zero.
    const float w = originalSize_.x != 0.0f ? size.x / originalSize_.x : 1.0f;
    const float h = originalSize_.y != 0.0f ? size.y / originalSize_.y : 1.0f;
    rt->set_localScale(Engine::Vector3(w, h, 1.0f));
}

void BaseIconView::SetImage(std::shared_ptr<Engine::Sprite> sprite) {
    // The greyed copy is set first because the next line moves the sprite away.
    if (Engine::Image* grey = disabledImage.get()) grey->set_sprite(sprite);
    if (Engine::Image* im = image.get()) im->set_sprite(std::move(sprite));
}

const std::shared_ptr<Engine::Sprite>& BaseIconView::sprite() const {
    // Returning a reference needs an object that outlives the call, even without an image.
    static const std::shared_ptr<Engine::Sprite> none;
    return image ? image->sprite() : none;
}

void BaseIconView::SetVisible(bool isVisible) { SetGroupVisible(canvasGroup.get(), isVisible); }

}  // namespace Ovani
