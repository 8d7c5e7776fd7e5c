#pragma once
// The SwingPower ball: while it is in play each swing of the current player sends one shock wave
// up the field from the character; the next needs both the move's interval and the end of the
// swing. Its visual hangs on the racket's strings, not on the ball.
#include "battle/skill/SpecialBallWayController.h"

namespace Ovani {

class ObjectBaseController;

class BallSwingPowerController : public SpecialBallWayController {
public:
    // A shock wave may be fired at the next swing.
    bool isReady = true;
    // Seconds left before the next shock wave may be armed.
    float waitTime = 0.0f;

    // The character of the player who has the turn, or null.
    ObjectBaseController* MyPlayer() const;
    // One step of the swings: `swinging` is the current character's swing.
    void StepSwing(bool swinging, float deltaTime);
    void Initialize() override;
    void InitResource() override;
    void UpdateObject(float deltaTime) override;

protected:
    std::optional<int32_t> AuraIndex() const override { return std::nullopt; }
};

}  // namespace Ovani
