#pragma once
// The PoisonRupture ball: at a fixed interval of its flight it fires a rupture bullet where it is,
// holding it back while it is behind the laser-wall line.
#include "battle/skill/SpecialBallWayController.h"

namespace Ovani {

class BallPoisonRuptureController : public SpecialBallWayController {
public:
    static constexpr SoundID kAcidWearLoop = SoundID(30017);  // se_sp_acidwear_loop
    float laserWallBorder = -2.0f;
    // Seconds since the last rupture. Kept as the game has it: the pool hands the ball out again
    // with the time it had, so a reused ball may fire its first rupture early.
    float elapsedTime = 0.0f;

    // One step of the ruptures over `deltaTime`.
    void StepRupture(float deltaTime);

protected:
    std::optional<Hum> HumOf() const override { return Hum{kAcidWearLoop, std::nullopt, true}; }
    void UpdateMove(float deltaTime) override;
};

}  // namespace Ovani
