#include "app/ui/dialog/TitleUICommonButton.h"

#include "engine/scene/SceneObject.h"

namespace Ovani {

void TitleUICommonButton::SetLayout() {
    if (!sceneObject() || !sceneObject()->activeInHierarchy()) return;
    SetHitArea(Interactable());
    SetTrigger(Interactable() ? NormalTriggerName : DisabledTriggerName);
    set_triggerState(TriggerState::None);
}

void TitleUICommonButton::OnEnable() {
    // The first enabling comes before the start, which lays the button out itself.
    if (started()) SetLayout();
}

}  // namespace Ovani
