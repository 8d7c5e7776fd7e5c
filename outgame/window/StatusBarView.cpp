/*
 * Initialize draws the bar once and starts a timer that calls the same refresh until OnDestroy
 * disposes it. Each widget reference is tested before use, so a bar lacking some parts still
 * updates the rest.
 */
#include "outgame/window/StatusBarView.h"

#include "app/SystemTimeManager.h"
#include "engine/device/Battery.h"
#include "engine/scene/SceneObject.h"

namespace Ovani::OutGame {

void StatusBarView::Initialize() {
    UpdateStatus();
    // A repeated Initialize ends the earlier timer first, otherwise both would keep refreshing.
    if (task_) task_->Dispose();
    Engine::Ref<StatusBarView> self(this);
    task_ = Engine::Observables::Interval(updatInterval, true).Subscribe([self](const int64_t&) {
        if (self) self->UpdateStatus();
    });
}

void StatusBarView::OnDestroy() {
    if (task_) task_->Dispose();
    // Clearing the handle makes IsTicking false.
    task_ = nullptr;
}

void StatusBarView::Layout(Engine::Color bgColor, float height) {
    // Kept even when the image or rect is absent, so color() and height() report the last
    // requested layout.
    color_ = bgColor;
    height_ = height;
    if (Engine::Image* back = backImage.get()) back->set_color(bgColor);
    if (Engine::RectTransform* rect = rectTransform.get()) {
        Engine::Vector2 size = rect->sizeDelta();
        size.y = height;
        rect->set_sizeDelta(size);
    }
}

void StatusBarView::SetVisible(bool isVisible) {
    if (Engine::CanvasGroup* group = canvasGroup.get()) group->set_alpha(isVisible ? 1.0f : 0.0f);
}

void StatusBarView::UpdateStatus() {
    if (Engine::Text* clock = timeText.get()) clock->set_text(SystemTimeManager::Instance().GetTime().ToString("HH:mm"));
    const float level = Engine::Battery::level();
    const Engine::BatteryStatus status = Engine::Battery::status();
    if (Engine::Image* gauge = batteryGaugeImage.get()) {
        gauge->set_fillAmount(level);
        // Both limits are strict: 0.19 takes the low colour, 0.2 the middle one and 0.5 the normal
        // one.
        const double wide = level;
        gauge->set_color(wide < 0.2 ? batteryLowColor : wide < 0.5 ? batteryMiddleColor : batteryNormalColor);
    }
    if (Engine::Image* charge = batteryChargeImage.get()) charge->set_enabled(status == Engine::BatteryStatus::Charging);
}

}  // namespace Ovani::OutGame
