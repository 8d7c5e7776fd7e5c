#include "battle/flow/ReturnShotPerformance.h"

#include "battle/flow/GameSpecialShotParameter.h"

namespace Ovani::Battle {

float ReturnShotPerformance::GetBulletTimeRate(const GameSpecialShotParameter& gauge) const {
    return gauge.CanUseGauge(returnShotUseCost) ? 1.0f : 0.0f;
}

bool ReturnShotPerformance::ReturnShotEvent(GameSpecialShotParameter& gauge) {
    // Every client runs the performance with the others, whatever its own gauge says.
    return gauge.UseGauge(returnShotUseCost, true);
}

void ReturnShotPerformance::StartTone(float from, float to) {
    toneLeft_ = kToneTime;
    if (hooks.startTone) hooks.startTone(from, to, kToneTime);
}

void ReturnShotPerformance::Init(bool isMyTurn, int32_t ballLife, float ballSkillLife, float movedDistance) {
    isMyTurn_ = isMyTurn;
    subState_ = SubState::BGToneDown;
    StartTone(1.0f, kFadeRate);
    isAfterReturnShot = true;
    // The saved values exist only where the ball is simulated.
    if (isMyTurn) {
        currentBallLife = ballLife;
        currentBallSkillLife = ballSkillLife;
        currentMovedDistance = movedDistance;
    }
    isCheckShot = true;
    isMovedBall_ = false;
}

void ReturnShotPerformance::Update(float deltaTime, bool isMyTurn) {
    isMyTurn_ = isMyTurn;
    if (!isMovedBall_ && (!hooks.moveBalls || hooks.moveBalls(deltaTime))) {
        if (isMyTurn_ && hooks.recreateBall) hooks.recreateBall(currentBallLife, currentBallSkillLife, currentMovedDistance);
        isMovedBall_ = true;
    }
    const bool toneWasRunning = toneLeft_ > 0;
    if (toneWasRunning) toneLeft_ -= deltaTime;
    const bool toneFinished = toneLeft_ <= 0;
    const bool cutinPlaying = hooks.isCutinPlaying && hooks.isCutinPlaying();
    switch (subState_) {
        case SubState::BGToneDown:
            if (toneFinished) subState_ = SubState::AddBallLife;
            break;
        case SubState::AddBallLife:
            // The life goes to the ball made for the return: the darkening ends before the balls
            // are home, and the ball that flew before is about to be replaced.
            if (!isMovedBall_) break;
            if (hooks.setBallLife && hooks.setBallLife(addBulletTimeLife + currentBallLife)) subState_ = SubState::StartCutin;
            break;
        case SubState::StartCutin:
            if (hooks.startCutin) hooks.startCutin();
            subState_ = SubState::WaitCutin;
            if (isMyTurn_ && hooks.sendCutin) hooks.sendCutin();
            break;
        case SubState::WaitCutin:
            if (isCheckShot && !cutinPlaying) {
                subState_ = SubState::BGToneUp;
                StartTone(kFadeRate, 1.0f);
            }
            break;
        case SubState::BGToneUp:
            if (!toneFinished) break;
            if (isMyTurn_) {
                if (hooks.checkShot) hooks.checkShot();
                isCheckShot = false;
                subState_ = SubState::Exit;
            } else if (!cutinPlaying) {
                // Until the turn player's announcement moves the state on.
                if (hooks.checkShot) hooks.checkShot();
                isCheckShot = false;
            }
            break;
        case SubState::Exit:
            break;
    }
}

}  // namespace Ovani::Battle
