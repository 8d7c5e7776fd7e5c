#pragma once
// A full-screen cover that fades in (to opaque) and out (to transparent) over a duration and
// tells a callback when done. It blocks touches from the start of a fade-in until the end of the
// following fade-out.
#include <functional>

#include "engine/core/Object.h"
#include "engine/loop/Task.h"
#include "engine/scene/Component.h"
#include "engine/ui/Canvas.h"

namespace Ovani::OutGame {

class OutGameUIFade : public Engine::Component {
public:
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    float _defaultDuration = 1.0f;

    void FadeIn(std::function<void()> onComplete) { FadeIn(_defaultDuration, std::move(onComplete)); }
    void FadeIn(float duration, std::function<void()> onComplete);
    void FadeOut(std::function<void()> onComplete) { FadeOut(_defaultDuration, std::move(onComplete)); }
    void FadeOut(float duration, std::function<void()> onComplete);
    // Ends on the first frame without a running fade (at once when none runs).
    Engine::Task<void> WaitFade();
    bool isFading() const { return _isFading; }

    OVANI_REFS(OutGameUIFade, _canvasGroup)

private:
    Engine::Task<void> Fade(bool isFadeIn, float duration, std::function<void()> onComplete);
    bool _isFading = false;
};

}  // namespace Ovani::OutGame
