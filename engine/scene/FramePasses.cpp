// The per-frame object passes: Start for newly enabled components, then FixedUpdate, Update and
// LateUpdate over the components that declare them, in creation order.
#include "engine/scene/SceneManager.h"

#include "engine/scene/Component.h"
#include "engine/scene/HookGuard.h"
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

template <class Call>
void SceneManager::RunFrameHook(int list, Call call) {
    ++iterating_;
    // Components registered during the pass wait for the next one; the list may grow meanwhile.
    std::vector<Component*>& items = lists_[list].items;
    const size_t n = items.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = items[i];
        if (c && c->live_ && c->started_) HookGuard::Run(c, [c, &call] { call(c); });
    }
    --iterating_;
}

void SceneManager::RunFixedUpdate() {
    RunFrameHook(kFixedUpdaters, [](Component* c) { c->FixedUpdate(); });
}

void SceneManager::RunUpdate() {
    RunFrameHook(kUpdaters, [](Component* c) { c->Update(); });
}

void SceneManager::RunLateUpdate() {
    RunFrameHook(kLateUpdaters, [](Component* c) { c->LateUpdate(); });
}

void SceneManager::RunFixedContinuations() { routines_->Run(RoutineScheduler::Pass::Fixed); }

void SceneManager::RunUpdateContinuations() {
    routines_->RunInvokes();
    routines_->Run(RoutineScheduler::Pass::Update);
}

void SceneManager::RunEndOfFrame() { routines_->Run(RoutineScheduler::Pass::EndOfFrame); }

size_t SceneManager::liveComponentCount() const {
    size_t n = 0;
    for (Component* c : lists_[kAllComponents].items) n += (c && c->live_) ? 1 : 0;
    return n;
}

size_t SceneManager::routineCount() const { return routines_->count(); }

}  // namespace Engine
