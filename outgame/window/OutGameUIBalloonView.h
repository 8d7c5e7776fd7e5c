#pragma once
// A notice balloon that shows, waits viewItemDetailTime, fades out over
// viewItemDetailFadeOutTime and hides; setting its text freezes a running fade where it is.
#include <memory>
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Ovani::OutGame {

class OutGameUIBalloonView : public Engine::Component {
public:
    Engine::Ref<Engine::CanvasGroup> itemDetailRoot;
    Engine::Ref<Engine::Text> itemDescriptionText;
    float viewItemDetailTime = 1.0f;
    float viewItemDetailFadeOutTime = 0.5f;

    // Shown at once, then the wait and the fade, restarting one that runs.
    void FadeOutBalloon();
    void SetDescriptionText(const std::string& setText);
    // Alpha and touch blocking, each written only when it differs.
    void SetVisible(bool setVisible);
    bool IsFading() const { return routine_ != nullptr; }

    OVANI_REFS(OutGameUIBalloonView, itemDetailRoot, itemDescriptionText)

private:
    void StopFade();
    Engine::Enumerator Fade();
    std::shared_ptr<Engine::Coroutine> routine_;
};

}  // namespace Ovani::OutGame
