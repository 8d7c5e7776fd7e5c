#pragma once
// The poison-rupture ball's burst past the laser-wall border: an acid explosion sized and made
// critical by the special move, which leaves a poison floor where it bursts.
#include "battle/actuator/BulletExplosionBaseController.h"

namespace Ovani {

class BulletPoisonRuptureController : public BulletExplosionBaseController {
public:
    static constexpr ObjectID kObjectID = static_cast<ObjectID>(450);
    static constexpr SoundID kBurstSE = static_cast<SoundID>(30019);  // se_sp_acidball_burst

    // The burst's sound is in place before the explosion base's appear step starts it.
    BulletPoisonRuptureController() { explosionSE = kBurstSE; }
    void InitResource() override;
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    void InitAppear() override;
    void InitAttack() override;
};

}  // namespace Ovani
