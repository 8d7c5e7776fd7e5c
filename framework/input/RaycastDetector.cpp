#include "framework/input/RaycastDetector.h"

namespace Framework::UI {

RaycastDetector::~RaycastDetector() { Unregister(); }

void RaycastDetector::set_screenRect(const Engine::Rect& rect) {
    screenRect_ = rect;
    if (raycaster_) raycaster_->SetRect(handle_, rect);
}

void RaycastDetector::OnEnable() {
    if (raycaster_) return;
    raycaster_ = &Engine::UiRaycaster::Current();
    Engine::UiRaycaster::Target target;
    target.object = this;
    target.screenRect = screenRect_;
    target.order = order;
    handle_ = raycaster_->Register(std::move(target));
}

void RaycastDetector::OnDisable() { Unregister(); }

void RaycastDetector::Unregister() {
    if (!raycaster_) return;
    raycaster_->Unregister(handle_);
    raycaster_ = nullptr;
    handle_ = 0;
}

}  // namespace Framework::UI
