/*
 * Plays the union vorch from the darkening to the return of play as a chain of substates, with the
 * visible work done through hooks. Begin resets the run and Update then handles one substate a
 * call, so even a step with nothing to wait for takes a frame. Most steps wait for a hook to
 * report that it is done; the darkening and the skill itself run on timers kept here. The turn
 * player alone removes the balls and sends the closing event.
 */
#include "battle/flow/UnionVorchPerformance.h"

namespace Ovani::Battle {

void UnionVorchPerformance::StartTone(float from, float to, float seconds) {
    // Only the remaining time is kept; the tone's level is left to the hook.
    toneLeft_ = seconds;
    if (hooks.startTone) hooks.startTone(from, to, seconds);
}

bool UnionVorchPerformance::Begin(bool ballInPlay, bool isMyTurn, int32_t ballLife, float ballSkillLife,
                                  float movedDistance, float triggerMoveTime) {
    // The event resets the gauge on every client, whether or not it can start.
    ResetUnionVorchParameter();
    // A refused start leaves the running performance's substate and timers as they were.
    if (!ballInPlay || running_) return false;
    running_ = true;
    isPlay = false;
    playerCount = 0;
    isTeamSkillBossDead = false;
    skillTimer_ = 0;
    teamSkillGameStateId = GameStateID::Invalid;
    // The ball's values are recorded on the turn player's client only; elsewhere the three fields
    // keep what they held.
    if (isMyTurn) {
        currentBallLife = ballLife;
        currentBallSkillLife = ballSkillLife;
        currentMovedDistance = movedDistance;
    }
    subState_ = SubState::BGToneDown;
    StartTone(1.0f, 0.0f, triggerMoveTime);
    return true;
}

void UnionVorchPerformance::Update(float deltaTime, bool isMyTurn) {
    if (!running_) return;
    if (hooks.advanceCutinVoice) hooks.advanceCutinVoice(deltaTime);
    if (toneLeft_ > 0) toneLeft_ -= deltaTime;
    const bool toneFinished = toneLeft_ <= 0;
    switch (subState_) {
        case SubState::BGToneDown:
            if (!toneFinished) break;
            subState_ = SubState::BallExplosion;
            if (hooks.playExplosion) hooks.playExplosion();
            break;
        case SubState::BallExplosion:
            if (Done(hooks.explosionDone)) subState_ = SubState::BGToneUp;
            break;
        case SubState::BGToneUp:
            if (!Done(hooks.triggerBallDone)) break;
            if (hooks.startTeamSkillEvent) hooks.startTeamSkillEvent();
            subState_ = SubState::Transition;
            break;
        case SubState::Transition:
            if (!Done(hooks.teamSkillEventDone)) break;
            subState_ = SubState::MoveBall;
            if (hooks.startBallUp) hooks.startBallUp();
            break;
        case SubState::MoveBall:
            if (!Done(hooks.ballUpDone)) break;
            if (hooks.beginTimingGauge) hooks.beginTimingGauge();
            subState_ = SubState::WaitForGaugeInput;
            // This tone holds nothing up: BGToneDown is the only substate that checks
            // toneFinished.
            StartTone(1.0f, 1.0f, 0.1f);
            if (isMyTurn && hooks.removeBalls) hooks.removeBalls();
            break;
        case SubState::WaitForGaugeInput:
            // Read again each frame until the gauge completes, so the count includes inputs
            // reported in that last frame.
            if (hooks.gaugeInputs) playerCount = hooks.gaugeInputs();
            if (!Done(hooks.gaugeComplete)) break;
            if (hooks.computeAttackPower) {
                // Without a source of scores the power is still computed, from an empty list.
                static const std::vector<int32_t> noScores;
                hooks.computeAttackPower(hooks.gaugeScores ? hooks.gaugeScores() : noScores);
            }
            subState_ = SubState::Cutin;
            break;
        case SubState::Cutin:
            subState_ = SubState::WaitCutin;
            // A cut-in that reports it did not start skips WaitCutin, and with it endCutin.
            if (hooks.startCutin && !hooks.startCutin()) subState_ = SubState::AttackCutin;
            break;
        case SubState::WaitCutin:
            if (hooks.cutinPlaying && hooks.cutinPlaying()) break;
            subState_ = SubState::AttackCutin;
            if (hooks.endCutin) hooks.endCutin();
            break;
        case SubState::AttackCutin:
            subState_ = SubState::AttackCutinWaitBeginBall;
            if (hooks.startCharacterAttack) hooks.startCharacterAttack();
            break;
        case SubState::AttackCutinWaitBeginBall:
            if (!Done(hooks.attackStartEffect)) break;
            if (hooks.launchAttackBall) hooks.launchAttackBall();
            subState_ = SubState::WaitAttackCutin;
            break;
        case SubState::WaitAttackCutin:
            if (!Done(hooks.attackBallDone)) break;
            subState_ = SubState::SkillExecute;
            isPlay = true;
            if (hooks.actuateUnionVorchSkill) hooks.actuateUnionVorchSkill();
            // Set after the skill is actuated; the countdown begins with the next Update.
            skillTimer_ = kSkillExecuteTime;
            break;
        case SubState::SkillExecute: {
            // Checked before the time runs out, so a boss death seen in the last frame is still
            // recorded. hideItems is called again each frame the event is active.
            if (hooks.bossDeadEventActive && hooks.bossDeadEventActive()) {
                isTeamSkillBossDead = true;
                if (hooks.hideItems) hooks.hideItems();
            }
            skillTimer_ -= deltaTime;
            const bool waveCleared = teamSkillGameStateId != GameStateID::Invalid;
            // The skill ends when its time is up, or earlier once a game state has been noted and
            // the character has landed. With time left and the character still in the air, it goes
            // on.
            if (skillTimer_ > 0 && !(waveCleared && Done(hooks.characterLanded))) break;
            isPlay = false;
            subState_ = SubState::WaitEndSkillExecute;
            if (hooks.openBarrier) hooks.openBarrier();
            break;
        }
        case SubState::WaitEndSkillExecute:
            if (!Done(hooks.barrierReady)) break;
            if (hooks.closeBarrier) hooks.closeBarrier();
            subState_ = SubState::EndSkillExecute;
            break;
        case SubState::EndSkillExecute:
            // Reaching Exit leaves running_ set, and Begin refuses a new start while it is. As
            // Exit does nothing, the event below is sent once a run.
            subState_ = SubState::Exit;
            if (!isMyTurn) break;
            // A noted wave result goes out in place of the ball's return; the two are never both
            // sent.
            if (teamSkillGameStateId == GameStateID::WaitWaveResult) {
                if (hooks.sendWaitWaveResult) hooks.sendWaitWaveResult();
            } else if (hooks.sendBallReturn) {
                hooks.sendBallReturn();
            }
            break;
        case SubState::Appear:
        case SubState::Exit:
            break;
    }
}

}  // namespace Ovani::Battle
