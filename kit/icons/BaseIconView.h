#pragma once
// The base of every pooled icon (card, item, charm and deck): its picture and greyed copy, a
// visual and touch state, the press, click and long-press gesture of the app's press machine,
// scaling to a requested size and visibility.
#include <memory>

#include "app/ui/PressGestureButton.h"
#include "engine/math/Vector.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Ovani {

enum class IconState { Normal = 0, Disable = 1, NoInteractable = 2, DisableInteractable = 3 };

class BaseIconView : public PressGestureButton {
public:
    Engine::Ref<Engine::Image> image;
    // The greyed picture drawn in the two disabled states; it always carries image's picture.
    Engine::Ref<Engine::Image> disabledImage;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    // The icon's rectangle at its design size, which SetSize scales.
    Engine::Ref<Engine::RectTransform> baseRectTransform;

    IconState iconState() const { return iconState_; }
    // A new state is stored and the layout applied (which ends a running press); the same state
    // changes nothing.
    void set_IconState(IconState state);
    // Scales the design rectangle to (width, height) layout units.
    void SetSize(Engine::Vector2 size);
    void SetImage(std::shared_ptr<Engine::Sprite> sprite);
    const std::shared_ptr<Engine::Sprite>& sprite() const;
    // Group alpha 1 or 0 and touch blocking, each written only when it changes.
    virtual void SetVisible(bool isVisible);
    Engine::Vector2 originalSize() const { return originalSize_; }
    // Takes the design size from baseRectTransform (done when the object wakes).
    void CaptureDesignSize();

    void Awake() override;
    OVANI_REFS(BaseIconView, image, disabledImage, canvasGroup, baseRectTransform)

protected:
    BaseIconView() = default;
    BaseIconView(const BaseIconView& other);
    void ApplyLayout() override;

private:
    IconState iconState_ = IconState::Normal;
    Engine::Vector2 originalSize_{1.0f, 1.0f};
};

// Shows or hides through a canvas group, writing alpha and touch blocking only when they change:
// the icon and every part view draw the same way.
void SetGroupVisible(Engine::CanvasGroup* group, bool isVisible);

}  // namespace Ovani
