/*
 * Switches between two states by pairing each button with a call to ChangeToggle, which stores the
 * state, reports it and then repaints. Clicks and calls from code share that path, but only clicks
 * play a sound.
 */
#include "outgame/window/OutGameUIToggleButton.h"

#include "kit/icons/BaseIconView.h"
#include "outgame/window/OutGameUISound.h"

namespace Ovani::OutGame {

void OutGameUIToggleButton::Initialize(bool setDefault, std::function<void(bool)> onValueChanged, SoundID onSoundID,
                                       SoundID offSoundID) {
    if (OutGameUICommonButton* on = setOnButton.get()) {
        on->SetOnClickAction([this, onSoundID] {
            PlayOutGameSE(onSoundID);
            ChangeToggle(true);
        });
    }
    if (OutGameUICommonButton* off = setOffButton.get()) {
        off->SetOnClickAction([this, offSoundID] {
            PlayOutGameSE(offSoundID);
            ChangeToggle(false);
        });
    }
    ChangeToggle(setDefault);
    // isOn_ starts false, so a default of true counts as a change in ChangeToggle; at first set-up
    // no callback is stored yet to hear it.
    onValueChanged_ = std::move(onValueChanged);
}

void OutGameUIToggleButton::ChangeToggle(bool isOn) {
    if (isOn != isOn_) {
        // Stored before the report, so a callback that reads IsOn() sees the new value. The
        // callback is copied because it may be replaced while it runs.
        isOn_ = isOn;
        if (auto report = onValueChanged_) report(isOn);
    }
    // The looks follow isOn_, not the argument. If the callback to ChangeToggle(true) calls
    // ChangeToggle(false), the outer call also paints the off state.
    if (Engine::CanvasGroup* group = onButtonContentRoot.get()) SetGroupVisible(group, isOn_);
    if (Engine::CanvasGroup* group = offButtonContentRoot.get()) SetGroupVisible(group, !isOn_);
    if (OutGameUICommonButton* on = setOnButton.get()) on->SetVisible(!isOn_);
    if (OutGameUICommonButton* off = setOffButton.get()) off->SetVisible(isOn_);
}

void OutGameUIToggleButton::set_Interactable(bool interactable) {
    if (OutGameUICommonButton* off = setOffButton.get()) off->SetInteractable(interactable);
    if (OutGameUICommonButton* on = setOnButton.get()) on->SetInteractable(interactable);
}

void OutGameUIToggleButton::Hide() {
    if (Engine::CanvasGroup* group = onButtonContentRoot.get()) group->set_alpha(0.0f);
    if (Engine::CanvasGroup* group = offButtonContentRoot.get()) group->set_alpha(0.0f);
    set_Interactable(false);
}

}  // namespace Ovani::OutGame
