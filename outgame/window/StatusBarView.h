#pragma once
// The strip at the very top of the out-game screen: the server-adjusted time ("HH:mm") and the
// battery's gauge, colour and charging mark, refreshed every updatInterval seconds of real time
// from Initialize until the bar goes. The manager sizes and colours the strip from the screen's
// shape.
#include "engine/math/Color.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Reactive.h"

namespace Ovani::OutGame {

class StatusBarView : public Engine::Component {
public:
    float updatInterval = 1.0f;
    Engine::Ref<Engine::RectTransform> rectTransform;
    Engine::Ref<Engine::Image> backImage;
    Engine::Ref<Engine::Text> timeText;
    Engine::Ref<Engine::Image> batteryGaugeImage;
    Engine::Ref<Engine::Image> batteryChargeImage;
    Engine::Color batteryNormalColor{1, 1, 1, 1};
    Engine::Color batteryMiddleColor{1, 1, 1, 1};
    Engine::Color batteryLowColor{1, 1, 1, 1};
    Engine::Ref<Engine::CanvasGroup> canvasGroup;

    // Refreshes now, then every interval (the first tick one interval later).
    void Initialize();
    // The strip's colour and height (its width kept).
    void Layout(Engine::Color bgColor, float height);
    // Alpha only.
    void SetVisible(bool isVisible);
    Engine::Color color() const { return color_; }
    float height() const { return height_; }
    bool IsTicking() const { return task_ != nullptr; }

    void OnDestroy() override;
    OVANI_REFS(StatusBarView, rectTransform, backImage, timeText, batteryGaugeImage, batteryChargeImage, canvasGroup)

private:
    void UpdateStatus();
    Engine::Disposable task_;
    Engine::Color color_{0, 0, 0, 0};
    float height_ = 0.0f;
};

}  // namespace Ovani::OutGame
