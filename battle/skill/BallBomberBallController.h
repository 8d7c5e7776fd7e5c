#pragma once
// The bomber ball: every enemy it touches (but a bumper, or one only balls may hit) sets off a
// bomb at the ball, and the ball rolls on.
#include "battle/skill/SpecialBallController.h"

namespace Ovani {

class BallBomberBallController final : public SpecialBallController {
public:
    void HitEnemy(ObjectBaseController* enemy, const Collision& collision) override;
    void ReturnNormalBall() override;

protected:
    void InitAttack() override;
};

}  // namespace Ovani
