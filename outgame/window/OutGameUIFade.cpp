#include "outgame/window/OutGameUIFade.h"

#include "engine/loop/FrameClock.h"

namespace Ovani::OutGame {

void OutGameUIFade::FadeIn(float duration, std::function<void()> onComplete) {
    if (_canvasGroup) _canvasGroup->set_blocksRaycasts(true);
    Fade(true, duration, std::move(onComplete)).Forget("[OutGame] fade: ");
}

void OutGameUIFade::FadeOut(float duration, std::function<void()> onComplete) {
    Fade(false, duration, std::move(onComplete)).Forget("[OutGame] fade: ");
}

Engine::Task<void> OutGameUIFade::Fade(bool isFadeIn, float duration, std::function<void()> onComplete) {
    Engine::Ref<OutGameUIFade> self(this);
    _isFading = true;
    float t = 0.0f;
    // The step that first passes the duration writes the ratio as computed; the next writes the
    // exact end (a duration of 0 ends within the call).
    while (t < duration) {
        t += Engine::Time::deltaTime();
        if (_canvasGroup) _canvasGroup->set_alpha(isFadeIn ? t / duration : 1.0f - t / duration);
        co_await Engine::NextFrame();
        if (!self) co_return;
    }
    if (_canvasGroup) {
        _canvasGroup->set_alpha(isFadeIn ? 1.0f : 0.0f);
        if (!isFadeIn) _canvasGroup->set_blocksRaycasts(false);
    }
    _isFading = false;
    if (onComplete) onComplete();
}

Engine::Task<void> OutGameUIFade::WaitFade() {
    Engine::Ref<OutGameUIFade> self(this);
    while (self && self->_isFading) co_await Engine::NextFrame();
}

}  // namespace Ovani::OutGame
