#pragma once
// The SuperBall: a normal ball that flies faster (or slower) by the move's rate, with the aura the
// move names and a shot sound of its own as the special shot launches it.
#include "battle/skill/SpecialBallController.h"

namespace Ovani {

class BallSuperBallController : public SpecialBallController {
public:
    static constexpr SoundID kShot = SoundID(30015);
    static constexpr SoundID kBound = SoundID(60012);

    // Param1 in thousandths: 1500 flies half as fast again.
    float SpeedRate() const { return static_cast<float>(Param(1)) * 0.001f; }
    SoundID BoundSoundId() const override { return kBound; }
    void UpdateSpeedNormal(float deltaTime) override;
    void ReturnNormalBall() override;

protected:
    std::optional<int32_t> AuraIndex() const override { return Param(2); }
    void InitMove() override;
};

}  // namespace Ovani
