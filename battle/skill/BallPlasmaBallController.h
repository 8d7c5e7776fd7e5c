#pragma once
// The PlasmaBall: a special ball tied to the turn player's character by a plasma beam (its
// companion bullet), with an aura that faces the character and hums while it is grown. The beam
// goes when the ball leaves, when the union vorch starts and when the bullet time starts.
#include "battle/skill/SpecialBallController.h"

namespace Ovani {

class BulletPlasmaBallController;

class BallPlasmaBallController : public SpecialBallController {
public:
    static constexpr SoundID kPlasmaLoop = SoundID(30004);  // se_sp_plasma_loop
    SpecialBallLoop plasmaLoopSE;

    // This ball's beam, none once it has gone.
    BulletPlasmaBallController* Plasma() const;

    void InitResource() override;
    void UpdateObject(float deltaTime) override;
    void OnStartTeamSkill() override;
    void OnStartBulletTime() override;
    void ReturnNormalBall() override;
    void Release() override;

protected:
    std::optional<int32_t> AuraIndex() const override { return std::nullopt; }
    void InitMove() override;

private:
    void DropPlasma();
};

}  // namespace Ovani
