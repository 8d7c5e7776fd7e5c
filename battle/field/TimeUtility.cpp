#include "battle/field/TimeUtility.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "net/ports/BattlePorts.h"

namespace Ovani {

namespace {

Engine::Enumerator TimedRoutine(float duration, TimeUtility::StartAction start, TimeUtility::WaitingAction waiting,
                                TimeUtility::EndAction end) {
    const float startTime = Engine::Time::timeSinceLevelLoad();
    if (start) start();
    for (;;) {
        co_yield nullptr;
        const float elapsed = Engine::Time::timeSinceLevelLoad() - startTime;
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

TimeUtility::Routine TimeUtility::WaitForSeconds(float duration, StartAction start, WaitingAction waiting, EndAction end) {
    return std::make_shared<Engine::Enumerator>(TimedRoutine(duration, std::move(start), std::move(waiting), std::move(end)));
}

TimeUtility::Routine TimeUtility::SetTimer(float duration, StartAction start, WaitingAction waiting, EndAction end,
                                           const std::function<void(const Routine&)>& add, bool isStart) {
    Routine routine = WaitForSeconds(duration, std::move(start), std::move(waiting), std::move(end));
    if (isStart) {
        if (auto* director = GameManager()) director->StartTimer(routine);
    }
    if (add) add(routine);
    return routine;
}

}  // namespace Ovani
