/*
 * Ties the object passes to the world's PlayerLoop: the constructor registers a handler for each
 * pass, and the destructor takes them off before it frees the scenes those passes work on. Time is
 * read from the world's FrameClock on each call, and coroutine and invoke requests go straight to
 * the RoutineScheduler, which this manager owns.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/scene/Routines.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SpareHandles.h"

namespace Engine {

SceneManager::SceneManager(World& world) : world_(world), routines_(std::make_unique<RoutineScheduler>(world)) {
    // The start and activation queues start on one of the passes' spare lists and give theirs
    // back at the end, so that a battle's new world finds the room the last one's grew instead of
    // losing a list's room with each world.
    startQueue_ = SpareHandles<Component>::Take();
    deferred_ = SpareHandles<SceneObject>::Take();
    TakeDeclaredLoadHooks();
    PlayerLoop& loop = world.Get<PlayerLoop>();
    auto add = [&](LoopPhase phase, void (SceneManager::*pass)()) {
        // The handler captures this manager's address, so its id is kept for the destructor to
        // remove it by.
        loopHandlers_.push_back(loop.AddHandler(phase, [this, pass] { (this->*pass)(); }, LoopRank::ObjectPasses));
    };
    add(LoopPhase::StartPass, &SceneManager::RunStartPass);
    add(LoopPhase::FixedUpdate, &SceneManager::RunFixedUpdate);
    add(LoopPhase::FixedContinuations, &SceneManager::RunFixedContinuations);
    add(LoopPhase::Update, &SceneManager::RunUpdate);
    add(LoopPhase::UpdateContinuations, &SceneManager::RunUpdateContinuations);
    add(LoopPhase::LateUpdate, &SceneManager::RunLateUpdate);
    add(LoopPhase::DestroyPass, &SceneManager::RunDestroyPass);
    add(LoopPhase::EndOfFrame, &SceneManager::RunEndOfFrame);
    add(LoopPhase::SceneLoading, &SceneManager::RunSceneLoading);
}

SceneManager::~SceneManager() {
    tearingDown_ = true;
    // Find with a null check, as the loop may be gone from the world by now; there is then nothing
    // to unregister from.
    if (PlayerLoop* loop = world_.Find<PlayerLoop>()) {
        for (auto id : loopHandlers_) loop->RemoveHandler(id);
    }
    routines_->Clear();
    pending_.clear();
    // Emptied by hand because members are destroyed in reverse order of declaration: left to that,
    // the component registry and the queues would go before the scenes, and object destructors
    // would run without them.
    scenes_.clear();
    keptScene_.reset();
    unloadedScenes_.clear();
    // The lists go back only after the scenes are destroyed, so nothing torn down above finds them
    // already handed on.
    SpareHandles<Component>::GiveBack(startQueue_);
    SpareHandles<SceneObject>::GiveBack(deferred_);
}

SceneManager& SceneManager::Current() { return World::Current().Get<SceneManager>(); }

int64_t SceneManager::frame() const { return world_.Get<FrameClock>().frameCount(); }
double SceneManager::scaledTime() const { return world_.Get<FrameClock>().time(); }
double SceneManager::realTime() const { return world_.Get<FrameClock>().realtimeSinceStartup(); }

std::shared_ptr<Coroutine> SceneManager::StartRoutine(Component* owner, std::shared_ptr<Enumerator> e) {
    return routines_->Start(owner, std::move(e));
}
void SceneManager::StopRoutinesOf(Component* owner) { routines_->StopAllOf(owner); }
void SceneManager::StopRoutine(Component* owner, uint64_t id) { routines_->Stop(owner, id); }
void SceneManager::StopRoutine(Component* owner, const Enumerator* e) { routines_->Stop(owner, e); }
void SceneManager::AddInvoke(Component* owner, std::string name, std::function<void()> fn, float time, float rate) {
    routines_->AddInvoke(owner, std::move(name), std::move(fn), time, rate);
}
void SceneManager::CancelInvokes(Component* owner, const std::string_view* name) {
    routines_->CancelInvokes(owner, name);
}
bool SceneManager::HasInvoke(const Component* owner, const std::string_view* name) const {
    return routines_->HasInvoke(owner, name);
}

}  // namespace Engine
