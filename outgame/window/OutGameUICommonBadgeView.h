#pragma once
// The count badge: hidden below 1, the count up to MaxViewBadgeCount, beyond it "99+".
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Ovani::OutGame {

class OutGameUICommonBadgeView : public Engine::Component {
public:
    static constexpr int MaxViewBadgeCount = 99;

    Engine::Ref<Engine::CanvasGroup> badgeObject;
    Engine::Ref<Engine::Text> badgeCountText;

    // Below 1 the badge goes transparent and its text stays as it was; touch blocking is left.
    void Initialize(int viewCount);
    // Alpha only.
    void SetVisible(bool isVisible);

    OVANI_REFS(OutGameUICommonBadgeView, badgeObject, badgeCountText)
};

}  // namespace Ovani::OutGame
