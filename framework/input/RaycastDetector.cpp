#include "framework/input/RaycastDetector.h"

namespace Framework::UI {

RaycastDetector::~RaycastDetector() { Unregister(); }

void RaycastDetector::set_screenRect(const Engine::Rect& rect) {
    screenRect_ = rect;
    if (Engine::UiRaycaster* raycaster = Raycaster()) raycaster->SetRect(handle_, rect);
}

void RaycastDetector::OnEnable() {
    if (world_) return;
    world_ = &Engine::World::Current();
    Engine::UiRaycaster::Target target;
    target.object = this;
    target.screenRect = screenRect_;
    target.order = order;
    handle_ = world_->Get<Engine::UiRaycaster>().Register(std::move(target));
}

void RaycastDetector::OnDisable() { Unregister(); }

void RaycastDetector::Unregister() {
    if (Engine::UiRaycaster* raycaster = Raycaster()) raycaster->Unregister(handle_);
    world_ = nullptr;
    handle_ = 0;
}

}  // namespace Framework::UI
