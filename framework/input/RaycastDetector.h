#pragma once
// An invisible UI element that only takes part in UI raycasts. On a canvas it is a graphic that
// draws nothing: while enabled it catches every touch over its rect, so nothing under it gets the
// touch (a button's hit area, a screen guard). Given a screen rectangle in pixels it also marks
// that area as "over the UI" for the touch manager, canvas or not.
#include <memory>

#include "engine/core/World.h"
#include "engine/device/UiRaycast.h"
#include "engine/math/MathsGeometry.h"
#include "engine/ui/Graphic.h"

namespace Framework::UI {

class RaycastDetector : public Engine::NonDrawingGraphic {
public:
    RaycastDetector() = default;
    explicit RaycastDetector(Engine::Rect screenRect) : screenRect_(screenRect) {}
    // A copy starts unregistered: it registers itself when it is enabled.
    RaycastDetector(const RaycastDetector& other)
        : Engine::NonDrawingGraphic(other), order(other.order), screenRect_(other.screenRect_) {}
    ~RaycastDetector() override;

    Engine::Rect screenRect() const { return screenRect_; }
    void set_screenRect(const Engine::Rect& rect);
    // Draw order among UI elements: higher is on top.
    int order = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Unregister();
    Engine::UiRaycaster* Raycaster() const { return world_ ? world_->Find<Engine::UiRaycaster>() : nullptr; }
    Engine::Rect screenRect_;
    // The raycaster is looked up again each time: at teardown it may already be gone.
    Engine::World* world_ = nullptr;
    Engine::UiRaycaster::Handle handle_ = 0;
};

}  // namespace Framework::UI
