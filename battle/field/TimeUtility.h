#pragma once
// Work spread over a number of seconds of game time: a start action, a progress action once per
// frame with the elapsed share of the duration (0..1), and an end action. The routine runs on
// the battle director, so it ends with the battle; its clock is the scaled time since the scene
// was loaded, so it stands still while the time scale is 0.
//
//   auto routine = TimeUtility::SetTimer(0.5f, nullptr, [](float rate) { ... }, [] { ... }, nullptr, true);
//   ...
//   TimeUtility::GameManager()->StopTimer(routine);
#include <functional>
#include <memory>

#include "engine/core/Enumerator.h"
#include "engine/core/SmallFunction.h"

namespace Engine {
class Coroutine;
}

namespace Ovani {

namespace Network::Ports {
class IBattleDirector;
}

class TimeUtility {
public:
    // Held in place (a lambda of a few captures, or a whole std::function): a battle starts
    // timers every shot, and std::function would put each capture of a shared pointer on the heap.
    using StartAction = Engine::SmallFunction<void()>;
    using WaitingAction = Engine::SmallFunction<void(float)>;
    using EndAction = Engine::SmallFunction<void()>;
    using Routine = std::shared_ptr<Engine::Enumerator>;

    // What a timer's seconds are counted in: every frame's delta, or the battle's own steps,
    // where a frame in which the director stood held at a room barrier (DirectorHeld) counts
    // none. The turn player's timers whose end it sends to the room (a bullet's life that ends in
    // its destroy event) count the battle's steps, so that the end falls at the same point of the
    // battle however long the relays kept it waiting.
    enum class Clock { Frames, BattleSteps };

    // The battle director of the current world, or null outside a battle.
    static Network::Ports::IBattleDirector* GameManager();

    // The routine, not yet started. Any action may be empty.
    static Routine WaitForSeconds(float duration, StartAction start, WaitingAction waiting, EndAction end,
                                  Clock clock = Clock::Frames);

    // The routine of WaitForSeconds; with isStart the director starts it; `add` (when given) is
    // called with it so that the caller may keep it.
    static Routine SetTimer(float duration, StartAction start, WaitingAction waiting, EndAction end,
                            const std::function<void(const Routine&)>& add, bool isStart, Clock clock = Clock::Frames);
};

}  // namespace Ovani
