#pragma once
// The NapalmBall: lobbed along the aim's artillery path instead of rolled. Its aim shows the
// burst's range at the landing marker; the lob darkens the field, and where it lands the ball
// bursts into a napalm bullet and changes back to a normal ball.
#include "battle/skill/SpecialBallLobController.h"

namespace Ovani {

class BallNapalmBallController final : public SpecialBallLobController {
public:
    static constexpr SoundID kLobShot = SoundID(20000);  // se_lob_shot

    void UpdateObject(float deltaTime) override;
    void Release() override;
    void InitResource() override;
    void StartScreenGuard() override;

protected:
    void InitJump() override;
};

}  // namespace Ovani
