#include "outgame/window/OutGameUICommonButton.h"

#include "app/tables/UIColorManager.h"
#include "kit/icons/BaseIconView.h"

namespace Ovani::OutGame {

void OutGameUICommonButton::SetVisible(bool isVisible) { SetGroupVisible(canvasGroup.get(), isVisible); }

void OutGameUICommonButton::OnEnable() {
    // The first enabling comes before the start, which lays the button out itself.
    if (started()) ApplyLayout();
}

void OutGameUICommonButton::ApplyLayout() {
    ResetTriggers();
    SetHitArea(Interactable());
    // The press state stays as it is on purpose: a button disabled mid-press finishes that
    // press's gesture when the finger lifts, as the screens built on it expect.
    DropPendingTrigger();
    SetTrigger(Interactable() ? NormalTriggerName : DisabledTriggerName);
}

void OutGameUITabButton::SetInteractable(bool interactable) {
    OutGameUICommonButton::SetInteractable(interactable);
    Engine::Text* label = Text();
    if (!label) return;
    const int32_t id = Interactable() ? filterNormalFontColorId : filterSelectedFontColorId;
    const UIColorManager* colours = UIColorManager::Instance();
    label->set_color(colours ? colours->GetFontColor(id) : Engine::Color(0, 0, 0, 1));
}

}  // namespace Ovani::OutGame
