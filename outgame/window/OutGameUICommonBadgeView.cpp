/*
 * Drives the count badge through its group's alpha and its text.
 */
#include "outgame/window/OutGameUICommonBadgeView.h"

#include <string>

namespace Ovani::OutGame {

void OutGameUICommonBadgeView::Initialize(int viewCount) {
    if (Engine::CanvasGroup* group = badgeObject.get()) group->set_alpha(viewCount < 1 ? 0.0f : 1.0f);
    if (viewCount < 1) return;
    if (Engine::Text* text = badgeCountText.get()) {
        // 99 shows "99", 100 shows "99+".
        text->set_text(viewCount > MaxViewBadgeCount ? std::to_string(MaxViewBadgeCount) + "+" : std::to_string(viewCount));
    }
}

// Ignores the count: after Initialize(0), passing true shows the earlier text again.
void OutGameUICommonBadgeView::SetVisible(bool isVisible) {
    if (Engine::CanvasGroup* group = badgeObject.get()) group->set_alpha(isVisible ? 1.0f : 0.0f);
}

}  // namespace Ovani::OutGame
