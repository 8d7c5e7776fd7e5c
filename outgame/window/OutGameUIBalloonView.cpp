/*
 * Shows an item's description balloon, holds it, then fades it out in a coroutine. routine_ is the
 * running fade, if there is one; a new fade or a new text stops it first, so two never run
 * together.
 */
#include "outgame/window/OutGameUIBalloonView.h"

#include "engine/loop/FrameClock.h"
#include "kit/icons/BaseIconView.h"

namespace Ovani::OutGame {

void OutGameUIBalloonView::SetVisible(bool setVisible) { SetGroupVisible(itemDetailRoot.get(), setVisible); }

void OutGameUIBalloonView::StopFade() {
    if (routine_) StopCoroutine(routine_);
    routine_ = nullptr;
}

void OutGameUIBalloonView::FadeOutBalloon() {
    SetVisible(true);
    StopFade();
    routine_ = StartCoroutine(Fade());
}

void OutGameUIBalloonView::SetDescriptionText(const std::string& setText) {
    StopFade();
    if (Engine::Text* text = itemDescriptionText.get()) text->set_text(setText);
}

// Alpha falls linearly after the hold: with a fade of 0.5 seconds, 0.1 seconds in gives 0.8. A
// fade time of 0 skips the loop and hides at once.
Engine::Enumerator OutGameUIBalloonView::Fade() {
    co_yield Engine::WaitForSeconds(viewItemDetailTime);
    const float d = viewItemDetailFadeOutTime;
    float t = 0.0f;
    while (t < d) {
        if (Engine::CanvasGroup* group = itemDetailRoot.get()) group->set_alpha(1.0f - t / d);
        t += Engine::Time::deltaTime();
        co_yield nullptr;
    }
    SetVisible(false);
    routine_ = nullptr;
}

}  // namespace Ovani::OutGame
