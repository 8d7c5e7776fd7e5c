#pragma once
// The Meteo: a special ball that calls its meteor shower down once the special shot's
// performance waits for it. While the shower is awaited the wave clock runs on outside play, the
// card gauge is hidden, the main screen shown and the play buttons locked; the ball's release
// stops that clock, makes the next shot a fast one and gives the play buttons back in play.
#include "battle/skill/SpecialBallController.h"

namespace Ovani {

class BallMeteoController : public SpecialBallController {
public:
    // The meteor shower of this ball's life has been called.
    bool isMeteoCreated = false;

    void Initialize() override;
    void UpdateObject(float deltaTime) override;
    void ReturnNormalBall() override;
    void Release() override;

protected:
    std::optional<int32_t> AuraIndex() const override { return std::nullopt; }
};

}  // namespace Ovani
