#pragma once
// The bomber ball's bomb: an explosion where the ball touched an enemy, sized and made critical
// by the special move, with the bomb's own sound.
#include "battle/actuator/BulletMoveExplosionController.h"

namespace Ovani {

class BulletBomberBallController : public BulletMoveExplosionController {
public:
    static constexpr ObjectID kObjectID = static_cast<ObjectID>(442);
    static constexpr SoundID kBombSE = static_cast<SoundID>(30006);  // se_sp_bomb

    BulletBomberBallController() : BulletMoveExplosionController(kBombSE) {}
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);
};

}  // namespace Ovani
