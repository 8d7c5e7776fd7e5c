#pragma once
// An on/off switch made of two common buttons: the one that would switch to the current state
// is hidden, the one that switches away is shown, and each state has a content root of its
// own. The callback hears only real changes, never the default applied at set-up.
#include <functional>

#include "app/AppSoundManager.h"
#include "outgame/window/OutGameUICommonButton.h"

namespace Ovani::OutGame {

class OutGameUIToggleButton : public Engine::Component {
public:
    Engine::Ref<OutGameUICommonButton> setOnButton;
    Engine::Ref<Engine::CanvasGroup> onButtonContentRoot;
    Engine::Ref<OutGameUICommonButton> setOffButton;
    Engine::Ref<Engine::CanvasGroup> offButtonContentRoot;

    // The buttons' clicks play their sound and switch; the default is applied before the
    // callback is kept, so it does not report.
    void Initialize(bool setDefault, std::function<void(bool)> onValueChanged, SoundID onSoundID, SoundID offSoundID);
    // A change is stored and reported; the looks are applied again whatever the change.
    void ChangeToggle(bool isOn);
    // Both buttons, the set-off one first.
    void set_Interactable(bool interactable);
    // Both contents transparent (their touch blocking as it was), then not interactable.
    void Hide();
    bool IsOn() const { return isOn_; }

    OVANI_REFS(OutGameUIToggleButton, setOnButton, onButtonContentRoot, setOffButton, offButtonContentRoot)

private:
    std::function<void(bool)> onValueChanged_;
    bool isOn_ = false;
};

}  // namespace Ovani::OutGame
