#pragma once
// An invisible UI element that only takes part in UI raycasts, so a screen can mark an area as
// "over the UI" for the touch manager. Its area is a screen rectangle in pixels.
#include "engine/scene/Component.h"
#include "engine/math/MathsGeometry.h"
#include "engine/device/UiRaycast.h"
#include "engine/core/World.h"

namespace Framework::UI {

class RaycastDetector : public Engine::Component {
public:
    RaycastDetector() = default;
    explicit RaycastDetector(Engine::Rect screenRect) : screenRect_(screenRect) {}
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
