// The ball's side of the racket return: the new heading and speed, the short stop that follows,
// and the result sent to the other clients.
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/field/BallReturnRules.h"
#include "engine/scene/Transform.h"

namespace Ovani {

void BallBaseController::ReturnBall(float angle, int32_t chargeStage, bool /*isFlick*/) {
    // Not judged, or still in the stop of the last return.
    if (IsStopTimer() || judgeRate > 1.0f) return;
    curveRate = 0.0f;
    transform()->set_eulerAngles(Engine::Vector3(0.0f, angle, 0.0f));
    ObjectBaseController::rotationSpeed = Engine::Vector3();
    if (controlInvalidTimer == 0.0f) {
        judge_ = BallReturn::ChargedJudge(judge_, chargeStage);
        CalcSpeedPower();
    }
    if (BallReturn::StartsRacketStop(judge_)) InitStopTimer();
    const bool isDispJudge = BallReturn::IsDispJudge(judge_);
    controlInvalidTimer = controlInvalidTime;
    BallManager* balls = ballManager();
    hitStopTimer = balls ? balls->hitStopTime : 0.1f;
    SendBallInfo(false, 0.0f, isDispJudge, false);
    ResetJudge();
}

void BallBaseController::InitStopTimer() {
    BallManager* balls = ballManager();
    BallReturnTuning tuning = balls ? balls->ReturnTuning() : BallReturnTuning{};
    tuning.stopTime = stopTime;
    const auto stop = BallReturn::Stop(tuning, judge_, judgeRate);
    stopTimer = TimeController(stop.duration, false, 0.0f);
    stopTimeRate = stop.stopTimeRate;
}

void BallBaseController::InitStopTimerContinuousAttack() {
    BallManager* balls = ballManager();
    const auto stop = BallReturn::ContinuousAttackStop(balls ? balls->ReturnTuning() : BallReturnTuning{});
    stopTimer = TimeController(stop.duration, false, 0.0f);
    stopTimeRate = stop.stopTimeRate;
}

}  // namespace Ovani
