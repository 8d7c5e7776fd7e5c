// The per-frame object passes: Start for newly enabled components, then FixedUpdate, Update and
// LateUpdate over the components that declare them, in creation order.
#include "engine/scene/SceneManager.h"

#include <iterator>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HookGuard.h"
#include "engine/scene/Routines.h"
#include "engine/scene/SpareHandles.h"

namespace Engine {

void SceneManager::RunStartPass() {
    if (startQueue_.empty()) return;
    // The queue's handles are moved into a spare list, not swapped with it: each keeps its own
    // storage, grown to what it has held, and the queue's goes on to the next world's.
    SpareHandles<Component> taken;
    std::vector<Ref<Component>>& queue = taken.list;
    queue.assign(std::make_move_iterator(startQueue_.begin()), std::make_move_iterator(startQueue_.end()));
    startQueue_.clear();
    for (auto& r : queue) {
        Component* c = r.get();
        if (!c) continue;
        c->startQueued_ = false;
        // One disabled meanwhile is queued again when it is enabled.
        if (c->started_ || !c->live_) continue;
        c->started_ = true;
        registry_.Refresh(c);
        CallHook(c, &Component::Start);
    }
}

// Each step runs guarded like every hook.
void SceneManager::RunFixedUpdate() {
    registry_.ForEachStepping(ComponentRegistry::kFixedUpdaters,
                              [](Component* c) { HookGuard::Run(c, [c] { c->FixedUpdate(); }); });
}

void SceneManager::RunUpdate() {
    registry_.ForEachStepping(ComponentRegistry::kUpdaters, [](Component* c) { HookGuard::Run(c, [c] { c->Update(); }); });
}

void SceneManager::RunLateUpdate() {
    registry_.ForEachStepping(ComponentRegistry::kLateUpdaters,
                              [](Component* c) { HookGuard::Run(c, [c] { c->LateUpdate(); }); });
}

void SceneManager::RunFixedContinuations() { routines_->Run(RoutineScheduler::Pass::Fixed); }

void SceneManager::RunUpdateContinuations() {
    routines_->RunInvokes();
    routines_->Run(RoutineScheduler::Pass::Update);
}

void SceneManager::RunEndOfFrame() { routines_->Run(RoutineScheduler::Pass::EndOfFrame); }

size_t SceneManager::liveComponentCount() const { return registry_.liveCount(); }

size_t SceneManager::routineCount() const { return routines_->count(); }

}  // namespace Engine
