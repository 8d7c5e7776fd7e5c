#pragma once
// The AliceBall: a normal ball with the move's aura, sized by the move, that rolls with a looped
// sound and without its trails while the special move is performed, and bounces with the
// special ball's sound.
#include "battle/skill/SpecialBallController.h"

namespace Ovani {

class BallAliceBallController : public SpecialBallController {
public:
    static constexpr SoundID kRollLoop = SoundID(30003);
    static constexpr SoundID kBound = SoundID(60012);

    // The move's size in thousandths.
    float BallSize() const { return SpecialMoveEffect ? static_cast<float>(SpecialMoveEffect->sizeX) * 0.001f : 1.0f; }
    SoundID BoundSoundId() const override { return kBound; }
    void ReturnNormalBall() override;
    void UpdateObject(float deltaTime) override;

protected:
    void InitMove() override;
};

}  // namespace Ovani
