#pragma once
// The out-game's buttons: the common button (the app's press machine with a disabled look, a
// visibility of its own and a click that code can run), the text button with its label, and
// the tab button whose label takes the font colour of its state.
//
// A press is counted in frame time: a release over the button is a click; a press held for
// LongPressThresholdTime while a long-press start action is set runs that action instead and,
// on release, the end action. A button made non-interactable mid-press keeps its press: only
// its look, its hit area and the waiting notification change.
#include <cstdint>

#include "app/ui/PressGestureButton.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Ovani::OutGame {

class OutGameUICommonButton : public PressGestureButton {
public:
    static constexpr const char* DisabledTriggerName = "Disabled";
    static constexpr float LongPressThresholdTime = 0.5f;

    // The button's visibility: alpha and touch blocking together.
    Engine::Ref<Engine::CanvasGroup> canvasGroup;

    // Alpha 1 and touch blocking when visible, alpha 0 and no blocking when hidden, each
    // written only when it changes.
    virtual void SetVisible(bool isVisible);
    // Runs the click action as a click would, without the pressed look (a back key uses it).
    void InvokeClickAction() { RunClickAction(); }

    void OnEnable() override;
    OVANI_REFS(OutGameUICommonButton, canvasGroup)

protected:
    // Every trigger reset, then the hit area and "Normal" or "Disabled" from the interactable
    // flag; the waiting notification is dropped and the press state kept.
    void ApplyLayout() override;
};

class OutGameUITextButton : public OutGameUICommonButton {
public:
    Engine::Ref<Engine::Text> text;

    Engine::Text* Text() const { return text.get(); }
    OVANI_REFS(OutGameUITextButton, text)
};

class OutGameUITabButton : public OutGameUITextButton {
public:
    // Font colour ids of the label while the tab can be chosen and while it is the chosen one
    // (a tab bar makes its current tab non-interactable).
    int32_t filterNormalFontColorId = 0;
    int32_t filterSelectedFontColorId = 0;

    // The common button's change of state, then the label's colour from the font colour
    // table, on every call (black for an id the table lacks).
    void SetInteractable(bool interactable) override;
};

}  // namespace Ovani::OutGame
