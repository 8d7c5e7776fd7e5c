#pragma once
// The button of the system dialogs, the out-game screens and the battle screen: a replaceable
// click action and animator feedback ("Normal", "Highlighted", "Highlighted_Out", "Pressed").
// A button that is not interactable lets touches through its hit area and shows "Normal": it
// has no disabled look of its own.
#include "app/ui/PointerTriggerButton.h"

namespace Ovani {

class UICommonButton : public PointerTriggerButton {
public:
    // Runs the click action now, if one is set (the dialogs' back key uses it).
    void InvokeClickAction() { RunClickAction(); }

protected:
    void ApplyLayout() override;
};

}  // namespace Ovani
