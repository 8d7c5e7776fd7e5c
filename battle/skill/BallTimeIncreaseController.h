#pragma once
// The time-increase ball: each enemy it touches in a turn has its turn attacks put off by the
// move's Param1, shown by a clock on the enemy. Touched after its life ran out, it holds every
// ball until the clock shows, then dies.
#include "battle/skill/SpecialBallController.h"

namespace Ovani {

class BallTimeIncreaseController final : public SpecialBallController {
public:
    static constexpr SoundID kTimeAdditionSE = static_cast<SoundID>(30024);  // se_sp_timeaddition

    float increaseDuration = 0.5f;
    // Where the two clock visuals stand on the enemy, as shares of its mesh bounds' size.
    Engine::Vector3 appearPositionRate{0.0f, 0.0f, 0.5f};
    Engine::Vector3 clockPositionRate{0.25f, 0.8f, 0.5f};

    void HitEnemy(ObjectBaseController* enemy, const Collision& collision) override;
    void ReturnNormalBall() override;

private:
    void ShowClock(ObjectBaseController& enemy, int32_t index, const Engine::Vector3& rate);
};

}  // namespace Ovani
