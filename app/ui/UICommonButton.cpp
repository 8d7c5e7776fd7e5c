/*
 * Returns the button to its "Normal" look, resetting the triggers first because a later reset
 * would clear that one too.
 */
#include "app/ui/UICommonButton.h"

namespace Ovani {

void UICommonButton::ApplyLayout() {
    ResetTriggers();
    SetHitArea(Interactable());
    set_triggerState(TriggerState::None);
    SetTrigger(NormalTriggerName);
}

}  // namespace Ovani
