#pragma once
// The adrenaline-rush ball's explosion: silent, it bursts a second after it appears at the hit
// point, and as it leaves it changes its ball back to a normal ball. On a client other than the
// turn player's its appearance brings the ball to the hit and starts the ball's screen guard.
#include "battle/actuator/BulletExplosionBaseController.h"

namespace Ovani {

class BulletAdrenalineRushBallControllaer : public BulletExplosionBaseController {
public:
    static constexpr ObjectID kObjectID = static_cast<ObjectID>(448);
    static constexpr ObjectID kBall = static_cast<ObjectID>(178);  // Ball_AdrenalineRushBall

    float explosionDelayDuration = 1.0f;

    void InitResource() override;
    // The explosion waits explosionDelayDuration, then runs as the explosion base's.
    void Attack() override;
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    void InitAppear() override;
    void InitDisAppear() override;
};

}  // namespace Ovani
