#include "battle/field/TimeUtility.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/scene/CountedWait.h"
#include "net/ports/BattlePorts.h"
#include "net/room/BarrierHolds.h"

namespace Ovani {

namespace {

// The time a frame adds to a timer on `clock`.
float StepOf(TimeUtility::Clock clock) {
    if (clock == TimeUtility::Clock::BattleSteps) {
        const Engine::World* world = Engine::World::CurrentOrNull();
        const DirectorHeld* held = world ? world->FindOptional<DirectorHeld>() : nullptr;
        if (held && held->atBarrier) return 0.0f;
    }
    return Engine::Time::deltaTime();
}

// The routine counts its own time, frame by frame from its start: the same frames give the same
// steps on every run and every client, where a difference of two readings of the scene clock
// would round by how long the scene had run before the routine began.
Engine::Enumerator TimedRoutine(float duration, TimeUtility::StartAction start, TimeUtility::WaitingAction waiting,
                                TimeUtility::EndAction end, TimeUtility::Clock clock) {
    double elapsedSum = 0.0;
    if (start) start();
    // The scheduler's counted wait adds every frame's delta: a timer of the battle's steps wakes
    // each frame to leave out those the director spent held at a barrier.
    if (!waiting && clock == TimeUtility::Clock::Frames) {
        // Nothing to do until the end: the scheduler counts the same sum and wakes the routine
        // once it is past the duration.
        const auto count =
            std::allocate_shared<Engine::CountedWait>(Engine::RecycledFrames::Allocator<Engine::CountedWait>{}, duration);
        for (;;) {
            co_yield count;
            if (count->over()) break;
            // Started again after a stop: the step counts now, as the frame's own would.
            if (count->Add(Engine::Time::deltaTime())) break;
        }
        if (end) end();
        co_yield nullptr;
        co_return;
    }
    for (;;) {
        co_yield nullptr;
        elapsedSum += StepOf(clock);
        const float elapsed = static_cast<float>(elapsedSum);
        if (elapsed > duration) {
            if (end) end();
            break;
        }
        const float rate = elapsed / duration;
        if (std::isnan(rate)) continue;  // no time has passed and there is none to pass
        if (waiting) waiting(rate);
    }
    // The routine ends one frame after its end action.
    co_yield nullptr;
}

}  // namespace

Network::Ports::IBattleDirector* TimeUtility::GameManager() {
    Engine::World* world = Engine::World::CurrentOrNull();
    return world ? world->Find<Network::Ports::IBattleDirector>() : nullptr;
}

TimeUtility::Routine TimeUtility::WaitForSeconds(float duration, StartAction start, WaitingAction waiting, EndAction end,
                                                 Clock clock) {
    // Timers come and go every frame of a battle: the enumerator's shared state is recycled too.
    return std::allocate_shared<Engine::Enumerator>(
        Engine::RecycledFrames::Allocator<Engine::Enumerator>{},
        TimedRoutine(duration, std::move(start), std::move(waiting), std::move(end), clock));
}

TimeUtility::Routine TimeUtility::SetTimer(float duration, StartAction start, WaitingAction waiting, EndAction end,
                                           const std::function<void(const Routine&)>& add, bool isStart, Clock clock) {
    Routine routine = WaitForSeconds(duration, std::move(start), std::move(waiting), std::move(end), clock);
    if (isStart) {
        if (auto* director = GameManager()) director->StartTimer(routine);
    }
    if (add) add(routine);
    return routine;
}

}  // namespace Ovani
