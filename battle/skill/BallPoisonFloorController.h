#pragma once
// The PoisonFloor ball: every floor spacing of its way it lays a poison floor where it is, except
// behind the laser-wall line near the players.
#include "battle/skill/SpecialBallWayController.h"

namespace Ovani {

class BallPoisonFloorController : public SpecialBallWayController {
public:
    static constexpr SoundID kAcidWearLoop = SoundID(30017);  // se_sp_acidwear_loop
    float floorSpacingRate = 0.5f;
    float laserWallBorder = -2.0f;
    // The ball's place at the last spacing step.
    Engine::Vector3 lastFloorPosition;

    // The way between two floors: a share of the move's size.
    float FloorSpacing() const;
    // One step of the floors: a floor once the ball is a spacing away from the last step.
    void StepFloor();
    void Initialize() override;
    void FixedUpdateObject(float deltaTime) override;

protected:
    std::optional<Hum> HumOf() const override { return Hum{kAcidWearLoop, std::nullopt, false}; }
};

}  // namespace Ovani
