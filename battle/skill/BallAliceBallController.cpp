#include "battle/skill/BallAliceBallController.h"

#include "battle/actuator/BulletResourceBaseController.h"
#include "engine/scene/Transform.h"

namespace Ovani {

void BallAliceBallController::InitMove() {
    SpecialBallController::InitMove();
    EnterSpecialMoment(kRollLoop, true);
}

void BallAliceBallController::UpdateObject(float deltaTime) {
    SpecialBallController::UpdateObject(deltaTime);
    // The aura grows with the move's size, and with the ball's own display scale.
    if (ballBuffResource.get() && !IsChanging()) {
        ballBuffResource->transform()->set_localScale(Engine::Vector3::one() * BallSize() * dispScaleRate);
    }
}

void BallAliceBallController::ReturnNormalBall() {
    SpecialBallController::ReturnNormalBall();
    ballBuffLoopSE.Stop();
    DestorySpecialBall();
}

}  // namespace Ovani
