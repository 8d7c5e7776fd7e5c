#include "app/ui/UICommonButton.h"

namespace Ovani {

void UICommonButton::ApplyLayout() {
    ResetTriggers();
    SetHitArea(Interactable());
    set_triggerState(TriggerState::None);
    SetTrigger(NormalTriggerName);
}

std::unique_ptr<Engine::Component> UICommonButton::Clone(Engine::CloneContext& ctx) const {
    auto copy = ctx.Copy(*this);
    RemapReferences(ctx, *copy);
    return copy;
}

}  // namespace Ovani
