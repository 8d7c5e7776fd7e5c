#pragma once
// What the enemy skills' routines share: the waits on the caster's cancellation token, checked
// again after each wait (a caster that dies in the frame its wait ends still stops the routine),
// the frame wait of a routine's frame loops, and the one way to start a routine nobody awaits.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Cancellation.h"
#include "engine/loop/Task.h"

namespace Ovani::Battle::EnemySkill {

// A wait of `seconds` of the battle's scaled time that ends early, with a cancellation error,
// when the token is cancelled, and fails the same way when the token is cancelled at its end.
struct TokenDelay : Engine::DelayWait {
    void await_resume() {
        Engine::DelayWait::await_resume();
        token.ThrowIfCancellationRequested();
    }
};
TokenDelay Wait(double seconds, const Engine::CancellationToken& token);

// One pass of a frame loop: the next frame (or `frames` frames on), then a cancellation error
// when the token is cancelled.
struct TokenFrame : Engine::FrameWait {
    Engine::CancellationToken token;
    explicit TokenFrame(Engine::CancellationToken t, int64_t frames = 1)
        : Engine::FrameWait(frames, Engine::LoopPhase::UpdateContinuations), token(std::move(t)) {}
    void await_resume() const { token.ThrowIfCancellationRequested(); }
};
inline TokenFrame NextFrame(const Engine::CancellationToken& token) { return TokenFrame(token); }
inline TokenFrame WaitFrames(int64_t frames, const Engine::CancellationToken& token) { return TokenFrame(token, frames < 1 ? 1 : frames); }

// Until the condition holds, looked at once a frame; a TimeoutException after `realLimitSeconds`
// of real time, and a cancellation error when the token is cancelled, during or at its end.
struct TokenUntil : Engine::WaitUntilWait {
    void await_resume() {
        Engine::WaitUntilWait::await_resume();
        token.ThrowIfCancellationRequested();
    }
};
TokenUntil WaitUntil(std::function<bool()> condition, double realLimitSeconds, const Engine::CancellationToken& token);

// Runs a routine to its end with nobody awaiting it. Its cancellation ends it quietly; any other
// failure is logged at error level as `prefix` and the failure's text, so a routine that throws
// leaves one line behind instead of vanishing.
// `prefix` is a text that lives as long as the program (a literal).
void Forget(const Engine::Task<void>& routine, const char* prefix);

}  // namespace Ovani::Battle::EnemySkill
