#pragma once
// The frame, in one fixed order:
//   1 clock  2 network and main-thread queue  3 input  4 start pass + fixed steps (FixedUpdate, physics,
//   fixed continuations)  5 start pass + Update + update continuations  6 LateUpdate + late
//   continuations  7 destroy pass  8 rendering  9 end of frame, then scene load completion.
// Subsystems attach handlers to phases. Within a phase handlers run by rank (LoopRank), and
// handlers of equal rank in the order they were added, so the engine's own passes keep their
// places whichever service a program happens to use first.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/loop/FrameClock.h"

namespace Engine {

class World;

// Runs fn and logs whatever it throws, so one failing handler or work item never ends the pass
// that runs it. `where` names the pass in the message for a non-standard exception.
void RunLogged(const std::function<void()>& fn, std::string_view where);

// Ranks inside a phase, lowest first.
namespace LoopRank {
inline constexpr int Network = 50;        // main-thread queue: socket work; its completions are posted work
inline constexpr int PostedWork = 100;    // main-thread queue: work posted from other threads
inline constexpr int Timers = 200;        // main-thread queue: due timers, after the posted work
inline constexpr int ObjectPasses = 100;  // the scene manager's pass of its phase (hooks, invokes, routines)
inline constexpr int TaskWaits = 200;     // task frame waits, after the routines of the same phase
inline constexpr int Default = 500;       // everything else: devices, rendering, game code, tests
}  // namespace LoopRank

enum class LoopPhase {
    MainThreadQueue,
    Input,
    StartPass,  // runs before the fixed steps and again before Update
    FixedUpdate,
    Physics,
    FixedContinuations,
    Update,
    UpdateContinuations,
    LateUpdate,
    LateContinuations,
    DestroyPass,
    Render,
    EndOfFrame,
    SceneLoading,
    Count
};

class PlayerLoop {
public:
    using HandlerId = uint64_t;

    explicit PlayerLoop(World& world);
    ~PlayerLoop();
    // The current world's loop.
    static PlayerLoop& Current();
    PlayerLoop(const PlayerLoop&) = delete;
    PlayerLoop& operator=(const PlayerLoop&) = delete;

    HandlerId AddHandler(LoopPhase phase, std::function<void()> handler, int rank = LoopRank::Default);
    void RemoveHandler(HandlerId id);

    // Fixed steps in tests; the wall clock (with the target frame rate) in the client.
    void SetTimeSource(std::unique_ptr<FrameTimeSource> source);

    // Steps one frame with this loop's world current.
    void Step();
    void Run(int64_t frames);
    // Steps until the clock's realtimeSinceStartup has advanced by the given seconds.
    void RunFor(double seconds);

    LoopPhase currentPhase() const { return phase_; }
    World& world() const { return world_; }

private:
    void RunPhase(LoopPhase phase);
    struct Handler {
        HandlerId id;
        int rank;
        std::function<void()> fn;
        bool removed = false;  // removed while its phase runs; dropped when the run ends
    };
    static void Insert(std::vector<Handler>& list, Handler handler);
    static constexpr int kPhases = static_cast<int>(LoopPhase::Count);
    World& world_;
    std::unique_ptr<FrameTimeSource> source_;
    std::vector<Handler> handlers_[kPhases];
    // Added while their phase runs: they join it when that run ends.
    std::vector<Handler> added_[kPhases];
    int running_[kPhases] = {};
    bool removals_[kPhases] = {};  // a handler was marked removed during a run  // depth of the phase's runs now under way
    HandlerId nextId_ = 1;
    LoopPhase phase_ = LoopPhase::EndOfFrame;
};

}  // namespace Engine
