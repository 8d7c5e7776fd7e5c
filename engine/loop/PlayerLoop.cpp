#include "engine/loop/PlayerLoop.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace Engine {

void RunLogged(const std::function<void()>& fn, std::string_view where) {
    try {
        fn();
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Debug::LogError("unhandled non-standard exception in " + std::string(where));
    }
}

PlayerLoop::PlayerLoop(World& world)
    : world_(world), source_(std::make_unique<FixedFrameTimeSource>(1.0 / 60.0)) {}

PlayerLoop::~PlayerLoop() = default;

PlayerLoop& PlayerLoop::Current() { return World::Current().Get<PlayerLoop>(); }

PlayerLoop::HandlerId PlayerLoop::AddHandler(LoopPhase phase, std::function<void()> handler) {
    const HandlerId id = nextId_++;
    handlers_[static_cast<int>(phase)].push_back(Handler{id, std::move(handler)});
    return id;
}

void PlayerLoop::RemoveHandler(HandlerId id) {
    for (auto& list : handlers_) {
        auto it = std::find_if(list.begin(), list.end(), [id](const Handler& h) { return h.id == id; });
        if (it != list.end()) {
            // Removal during the phase's own run only blanks the slot; RunPhase compacts afterwards.
            it->fn = nullptr;
            return;
        }
    }
}

void PlayerLoop::SetTimeSource(std::unique_ptr<FrameTimeSource> source) {
    if (source) source_ = std::move(source);
}

void PlayerLoop::RunPhase(LoopPhase phase) {
    phase_ = phase;
    auto& list = handlers_[static_cast<int>(phase)];
    // Handlers added while the phase runs start with the next run of the phase.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        // Copy: a handler may add handlers and so reallocate the list.
        std::function<void()> fn = list[i].fn;
        if (fn) RunLogged(fn, "the player loop");
    }
    std::erase_if(list, [](const Handler& h) { return !h.fn; });
}

void PlayerLoop::Step() {
    World::Scope scope(world_);
    FrameClock& clock = world_.Get<FrameClock>();
    const int fixedSteps = clock.BeginFrame(source_->NextDelta());
    RunPhase(LoopPhase::MainThreadQueue);
    RunPhase(LoopPhase::Input);
    RunPhase(LoopPhase::StartPass);
    for (int i = 0; i < fixedSteps; ++i) {
        clock.BeginFixedStep();
        RunPhase(LoopPhase::FixedUpdate);
        RunPhase(LoopPhase::Physics);
        RunPhase(LoopPhase::FixedContinuations);
        clock.EndFixedStep();
    }
    RunPhase(LoopPhase::StartPass);
    RunPhase(LoopPhase::Update);
    RunPhase(LoopPhase::UpdateContinuations);
    RunPhase(LoopPhase::LateUpdate);
    RunPhase(LoopPhase::LateContinuations);
    RunPhase(LoopPhase::DestroyPass);
    RunPhase(LoopPhase::Render);
    RunPhase(LoopPhase::EndOfFrame);
    RunPhase(LoopPhase::SceneLoading);
}

void PlayerLoop::Run(int64_t frames) {
    for (int64_t i = 0; i < frames; ++i) Step();
}

void PlayerLoop::RunFor(double seconds) {
    FrameClock& clock = world_.Get<FrameClock>();
    const double end = clock.realtimeSinceStartup() + seconds;
    while (clock.realtimeSinceStartup() < end) Step();
}

}  // namespace Engine
