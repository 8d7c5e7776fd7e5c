// The per-frame object passes: Start for newly enabled components, then FixedUpdate, Update and
// LateUpdate over the components that declare them, in creation order.
#include "engine/scene/SceneManager.h"

#include "engine/scene/Component.h"
#include "engine/scene/Routines.h"

namespace Engine {

void SceneManager::RunStartPass() {
    if (startQueue_.empty()) return;
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    for (auto& r : queue) {
        Component* c = r.get();
        if (!c) continue;
        c->startQueued_ = false;
        // One disabled meanwhile is queued again when it is enabled.
        if (c->started_ || !c->live_) continue;
        c->started_ = true;
        CallHook(c, &Component::Start);
    }
}

void SceneManager::RunFrameHook(bool Component::*wants, void (Component::*hook)()) {
    ++iterating_;
    // Components registered during the pass wait for the next one.
    const size_t n = registry_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = registry_[i];
        if (c && c->live_ && c->started_ && c->*wants) CallHook(c, hook);
    }
    --iterating_;
}

void SceneManager::RunFixedUpdate() { RunFrameHook(&Component::wantsFixedUpdate_, &Component::FixedUpdate); }

void SceneManager::RunUpdate() { RunFrameHook(&Component::wantsUpdate_, &Component::Update); }

void SceneManager::RunLateUpdate() { RunFrameHook(&Component::wantsLateUpdate_, &Component::LateUpdate); }

void SceneManager::RunFixedContinuations() { routines_->Run(RoutineScheduler::Pass::Fixed); }

void SceneManager::RunUpdateContinuations() {
    routines_->RunInvokes();
    routines_->Run(RoutineScheduler::Pass::Update);
}

void SceneManager::RunEndOfFrame() { routines_->Run(RoutineScheduler::Pass::EndOfFrame); }

size_t SceneManager::liveComponentCount() const {
    size_t n = 0;
    for (Component* c : registry_) n += (c && c->live_) ? 1 : 0;
    return n;
}

size_t SceneManager::routineCount() const { return routines_->count(); }

}  // namespace Engine
