#include "app/ui/CommonUISlider.h"

namespace Ovani {

void CommonUISlider::OnPointerDown(Engine::PointerEventData& e) {
    Slider::OnPointerDown(e);
    onPointerDown.Invoke(e);
}

void CommonUISlider::OnPointerExit(Engine::PointerEventData& e) {
    Slider::OnPointerExit(e);
    onPointerExit.Invoke(e);
}

void CommonUISlider::OnPointerUp(Engine::PointerEventData& e) {
    Slider::OnPointerUp(e);
    onPointerUp.Invoke(e);
}

std::unique_ptr<Engine::Component> CommonUISlider::Clone(Engine::CloneContext& ctx) const {
    auto copy = ctx.Copy(*this);
    CopyRefs(ctx, *copy);
    ctx.Remap(copy->fillRect);
    ctx.Remap(copy->handleRect);
    return copy;
}

}  // namespace Ovani
