#pragma once
// The engine's slider with three more events, raised after the slider's own handling of pointer
// down, exit and up (the options screens play a sound and save the volume on them).
#include "engine/ui/Controls.h"

namespace Ovani {

class CommonUISlider : public Engine::Slider {
public:
    Engine::UiEvent<const Engine::PointerEventData&> onPointerDown;
    Engine::UiEvent<const Engine::PointerEventData&> onPointerExit;
    Engine::UiEvent<const Engine::PointerEventData&> onPointerUp;

    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnPointerExit(Engine::PointerEventData& e) override;
    void OnPointerUp(Engine::PointerEventData& e) override;
};

}  // namespace Ovani
