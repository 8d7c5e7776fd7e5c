#pragma once
// The button of the title, new-user and comic screens. Unlike the common button it shows
// "Disabled" while it is not interactable, and it lays itself out again whenever it is enabled
// again (a screen that was hidden comes back in the right look).
#include "app/ui/PointerTriggerButton.h"

namespace Ovani {

class TitleUICommonButton : public PointerTriggerButton {
public:
    static constexpr const char* DisabledTriggerName = "Disabled";

    // Only while the button is active in the scene: the hit area and "Normal" or "Disabled"
    // follow the interactable flag.
    void SetLayout();

    void OnEnable() override;

protected:
    void ApplyLayout() override { SetLayout(); }
};

}  // namespace Ovani
