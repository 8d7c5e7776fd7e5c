#include "battle/enemyskill/EnemySkillRoutine.h"

#include <exception>
#include <utility>

#include "engine/core/Debug.h"

namespace Ovani::Battle::EnemySkill {

TokenDelay Wait(double seconds, const Engine::CancellationToken& token) {
    TokenDelay w;
    w.seconds = seconds;
    w.ignoreTimeScale = false;
    w.token = token;
    w.phase = Engine::LoopPhase::UpdateContinuations;
    return w;
}

TokenUntil WaitUntil(std::function<bool()> condition, double realLimitSeconds, const Engine::CancellationToken& token) {
    TokenUntil w;
    w.predicate = std::move(condition);
    w.realTimeout = realLimitSeconds;
    w.token = token;
    w.phase = Engine::LoopPhase::UpdateContinuations;
    return w;
}

void Forget(const Engine::Task<void>& routine, const char* prefix) {
    if (!routine.valid()) return;
    // Observed here, so the task's own unobserved-failure report stays quiet: this line is the
    // one report of the failure. The state outlives the call it runs at its end.
    Engine::detail::TaskStateBase* state = routine.state().get();
    state->observed.store(true);
    routine.OnCompleted([state, prefix] {
        if (state->status.load() != Engine::TaskStatus::Faulted || !state->error) return;
        try {
            std::rethrow_exception(state->error);
        } catch (const std::exception& e) {
            Engine::Debug::LogError(std::string(prefix) + e.what());
        } catch (...) {
            Engine::Debug::LogError(std::string(prefix) + "unknown failure");
        }
    });
}

}  // namespace Ovani::Battle::EnemySkill
