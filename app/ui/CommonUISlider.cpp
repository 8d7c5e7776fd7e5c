/*
 * Passes each pointer event to the engine slider first and then raises the matching event, so
 * listeners run after the slider's own handling.
 */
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

}  // namespace Ovani
