#pragma once
// The napalm ball's explosion where its lob lands, sized and made critical by the special move.
#include "battle/actuator/BulletMoveExplosionController.h"

namespace Ovani {

class BulletNapalmBallController : public BulletMoveExplosionController {
public:
    static constexpr ObjectID kObjectID = static_cast<ObjectID>(441);
    static constexpr SoundID kBurstSE = static_cast<SoundID>(30005);  // se_sp_explosion_burst

    BulletNapalmBallController() : BulletMoveExplosionController(kBurstSE) {}
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);
};

}  // namespace Ovani
