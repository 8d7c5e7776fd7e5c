#pragma once
// The Option: a special ball that gives the turn player's character its turrets (its companion
// bullet) when it registers; they leave with the ball.
#include "battle/skill/SpecialBallController.h"

namespace Ovani {

class BulletOptionParentController;

class BallOptionController : public SpecialBallController {
public:
    // This ball's turrets, none once they have gone.
    BulletOptionParentController* OptionBody() const;

    void InitResource() override;
    void ReturnNormalBall() override;
    void Release() override;

protected:
    std::optional<int32_t> AuraIndex() const override { return std::nullopt; }
};

}  // namespace Ovani
