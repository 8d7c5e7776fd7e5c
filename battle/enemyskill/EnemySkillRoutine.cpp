#include "battle/enemyskill/EnemySkillRoutine.h"

#include <exception>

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

void Forget(const Engine::Task<void>& routine, const std::string& prefix) {
    if (!routine.valid()) return;
    // Observed here, so the task's own unobserved-failure report stays quiet: this line is the
    // one report of the failure.
    auto state = routine.state();
    state->observed.store(true);
    routine.OnCompleted([state, prefix] {
        if (state->status.load() != Engine::TaskStatus::Faulted || !state->error) return;
        try {
            std::rethrow_exception(state->error);
        } catch (const std::exception& e) {
            Engine::Debug::LogError(prefix + e.what());
        } catch (...) {
            Engine::Debug::LogError(prefix + "unknown failure");
        }
    });
}

}  // namespace Ovani::Battle::EnemySkill
