/*
 * Runs the special shot's performance as a small state machine driven from two sides: OnPhase
 * applies the phase events, and Update moves the substates on as the tone and the cut-in finish.
 * The tone timer is shared by both, so a new StartTone replaces a fade still running.
 */
#include "battle/flow/SpecialShotPerformance.h"

#include <algorithm>

namespace Ovani::Battle {

void SpecialShotPerformance::StartTone(float from, float to) {
    toneFrom_ = from;
    toneTo_ = to;
    toneLeft_ = kToneTime;
    tone_ = from;
    if (hooks.startTone) hooks.startTone(from, to, kToneTime);
}

void SpecialShotPerformance::OnPhase(SpecialShotPhase phase) {
    phase_ = phase;
    switch (phase) {
        case SpecialShotPhase::Start:
        // Both starts enter alike; the stored phase_ is what later makes CutScene hold for
        // WaitStart.
        case SpecialShotPhase::WaitStart:
            IsSpecialMoveActivated = true;
            running_ = true;
            // Entering the performance state: the tone goes down.
            subState_ = SubState::BGToneDown;
            StartTone(1.0f, specialShotFadeAlpha);
            break;
        case SpecialShotPhase::Finish:
            running_ = false;
            subState_ = SubState::Exit;
            if (hooks.finish) hooks.finish();
            break;
        case SpecialShotPhase::WaitFinish:
            subState_ = SubState::WaitFinish;
            StartTone(specialShotFadeAlpha, 1.0f);
            break;
        default:
            break;
    }
}

void SpecialShotPerformance::Update(float deltaTime, bool isMyTurn) {
    if (subState_ == SubState::Exit) return;
    // Stays true when no fade is left, so a substate entered after the fade has ended passes at
    // once.
    bool toneFinished = true;
    if (toneLeft_ > 0) {
        toneLeft_ -= deltaTime;
        // Fading from 1 to 0.2 with 0.05 of the 0.2 seconds left, r is 0.75 and the tone 0.4.
        const float r = std::clamp(1.0f - toneLeft_ / kToneTime, 0.0f, 1.0f);
        tone_ = toneFrom_ + (toneTo_ - toneFrom_) * r;
        toneFinished = toneLeft_ <= 0;
    }
    switch (subState_) {
        case SubState::BGToneDown:
            if (!toneFinished) break;
            subState_ = SubState::CutScene;
            if (hooks.playCutin) hooks.playCutin();
            break;
        case SubState::CutScene:
            if (hooks.cutinPlaying && hooks.cutinPlaying()) break;
            // A meteor waits in the cut-in scene until its bullet sends WaitFinish.
            if (phase_ == SpecialShotPhase::WaitStart || phase_ == SpecialShotPhase::WaitLoop) {
                phase_ = SpecialShotPhase::WaitLoop;
                break;
            }
            StartTone(specialShotFadeAlpha, 1.0f);
            subState_ = SubState::BGToneUp;
            break;
        case SubState::WaitFinish:
            if (toneFinished) subState_ = SubState::BGToneUp;
            break;
        case SubState::BGToneUp:
            if (!toneFinished) break;
            subState_ = SubState::Exit;
            if (isMyTurn) {
                // On the other clients running_ stays set until the Finish phase reaches OnPhase,
                // though their substate is already Exit.
                running_ = false;
                if (hooks.sendPhase) hooks.sendPhase(SpecialShotPhase::Finish);
            }
            break;
        case SubState::Exit:
            break;
    }
}

}  // namespace Ovani::Battle
