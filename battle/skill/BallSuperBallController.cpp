/*
 * Extends the base ball's steps with a speed rate, a launch sound and removal of the special ball.
 */
#include "battle/skill/BallSuperBallController.h"

namespace Ovani {

void BallSuperBallController::UpdateSpeedNormal(float deltaTime) {
    SpecialBallController::UpdateSpeedNormal(deltaTime);
    // Applied after the base step: 10 with Param1 = 1500 becomes 15.
    speed = speed * SpeedRate();
}

void BallSuperBallController::InitMove() {
    SpecialBallController::InitMove();
    if (IsSpecialShotPerformance()) PlayOneShotPan(kShot, 1.0f);
}

void BallSuperBallController::ReturnNormalBall() {
    SpecialBallController::ReturnNormalBall();
    DestorySpecialBall();
}

}  // namespace Ovani
