#pragma once
// Placeholder of the out-game's common buttons until the widgets branch lands; replaced by it.
#include <cstdint>

#include "app/ui/PressGestureButton.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Ovani::OutGame {

class OutGameUICommonButton : public PressGestureButton {
public:
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    virtual void SetVisible(bool isVisible) {
        if (!canvasGroup) return;
        canvasGroup->set_alpha(isVisible ? 1.0f : 0.0f);
        canvasGroup->set_blocksRaycasts(isVisible);
    }
    void InvokeClickAction() { RunClickAction(); }
    OVANI_REFS(OutGameUICommonButton, canvasGroup)

protected:
    void ApplyLayout() override {
        ResetTriggers();
        SetHitArea(Interactable());
        set_triggerState(TriggerState::None);
        SetTrigger(NormalTriggerName);
    }
};

class OutGameUITextButton : public OutGameUICommonButton {
public:
    Engine::Ref<Engine::Text> text;
    Engine::Text* Text() const { return text.get(); }
    OVANI_REFS(OutGameUITextButton, text)
};

class OutGameUITabButton : public OutGameUITextButton {
public:
    int32_t filterNormalFontColorId = 0;
    int32_t filterSelectedFontColorId = 0;
};

}  // namespace Ovani::OutGame
