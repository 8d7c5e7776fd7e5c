#pragma once
// The bomber ball's bomb: an explosion where the ball touched an enemy, sized and made critical
// by the special move, with the bomb's own sound.
#include "battle/actuator/BulletExplosionBaseController.h"

namespace Ovani {

class BulletBomberBallController : public BulletExplosionBaseController {
public:
    static constexpr ObjectID kObjectID = static_cast<ObjectID>(442);
    static constexpr SoundID kBombSE = static_cast<SoundID>(30006);  // se_sp_bomb

    BulletBomberBallController() { explosionSE = kBombSE; }
    void InitResource() override;
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    void InitAppear() override;
};

}  // namespace Ovani
