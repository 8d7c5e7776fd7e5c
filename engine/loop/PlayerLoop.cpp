/*
 * Steps a world frame by frame: each step takes a time delta from the source, lets the frame clock
 * turn it into a count of fixed steps, and runs the phases in a fixed order around them. Handlers
 * sit in one rank-sorted list per phase. While a phase runs its list keeps its shape: additions
 * wait in a side list, removals are only marked, and both are settled when the outermost run of
 * that phase ends.
 */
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

// A source is set from the start and never replaced by null, since Step uses it unchecked.
PlayerLoop::PlayerLoop(World& world)
    : world_(world), source_(std::make_unique<FixedFrameTimeSource>(1.0 / 60.0)) {}

PlayerLoop::~PlayerLoop() = default;

PlayerLoop& PlayerLoop::Current() { return World::Current().Get<PlayerLoop>(); }

PlayerLoop::HandlerId PlayerLoop::AddHandler(LoopPhase phase, std::function<void()> handler, int rank) {
    // Ids start at 1, so a holder can use 0 for "no handler", as the task scheduler does.
    const HandlerId id = nextId_++;
    const int p = static_cast<int>(phase);
    Handler h{id, rank, std::move(handler)};
    // Inserting now could move the very function being executed and shift the indices RunPhase
    // walks by.
    if (running_[p]) {
        added_[p].push_back(std::move(h));
    } else {
        Insert(handlers_[p], std::move(h));
    }
    return id;
}

void PlayerLoop::Insert(std::vector<Handler>& list, Handler handler) {
    // The first entry of higher rank marks the place: adding rank 200 to 100, 200, 500 lands just
    // before 500, behind its equal.
    auto at = std::upper_bound(list.begin(), list.end(), handler.rank,
                               [](int rank, const Handler& h) { return rank < h.rank; });
    list.insert(at, std::move(handler));
}

void PlayerLoop::RemoveHandler(HandlerId id) {
    auto matches = [id](const Handler& h) { return h.id == id; };
    for (int p = 0; p < kPhases; ++p) {
        auto& list = handlers_[p];
        auto it = std::find_if(list.begin(), list.end(), matches);
        if (it != list.end()) {
            // During the phase's run the handler may be the one running: only mark it then.
            if (running_[p]) {
                it->removed = true;
                removals_[p] = true;
            } else {
                list.erase(it);
            }
            return;
        }
        auto& added = added_[p];
        auto jt = std::find_if(added.begin(), added.end(), matches);
        if (jt != added.end()) {
            // Added and removed within the same run, the handler never gets called.
            added.erase(jt);
            return;
        }
    }
}

void PlayerLoop::SetTimeSource(std::unique_ptr<FrameTimeSource> source) {
    if (source) source_ = std::move(source);
}

void PlayerLoop::RunPhase(LoopPhase phase) {
    phase_ = phase;
    const int p = static_cast<int>(phase);
    auto& list = handlers_[p];
    // About half the phases of a frame have no handler and none waiting: nothing to run, nothing
    // to mark and nothing to take in.
    if (list.empty() && added_[p].empty()) return;
    // Handlers added while the phase runs start with the next run of the phase. A handler that
    // steps the loop again runs the phase inside this run: the list changes only when the
    // outermost run ends.
    ++running_[p];
    for (size_t i = 0; i < list.size(); ++i) {
        const Handler& h = list[i];
        if (!h.removed && h.fn) RunLogged(h.fn, "the player loop");
    }
    // A nested run takes the depth from 2 to 1 and leaves here, as the outer loop still holds a
    // reference into the list.
    if (--running_[p] > 0) return;
    if (removals_[p]) {
        removals_[p] = false;
        std::erase_if(list, [](const Handler& h) { return h.removed; });
    }
    if (!added_[p].empty()) {
        auto added = std::move(added_[p]);
        added_[p].clear();
        // Taken in order of adding, which keeps equal ranks in that order.
        for (auto& h : added) Insert(list, std::move(h));
    }
}

void PlayerLoop::Step() {
    // Handlers that ask for the current world or loop get this one.
    World::Scope scope(world_);
    FrameClock& clock = world_.Get<FrameClock>();
    const int fixedSteps = clock.BeginFrame(source_->NextDelta());
    RunPhase(LoopPhase::MainThreadQueue);
    RunPhase(LoopPhase::Input);
    RunPhase(LoopPhase::StartPass);
    // With a count of 0 the two start passes run back to back.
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
    // Only whole frames are stepped, so the clock may end past this mark; zero or negative seconds
    // step none.
    const double end = clock.realtimeSinceStartup() + seconds;
    while (clock.realtimeSinceStartup() < end) Step();
}

}  // namespace Engine
