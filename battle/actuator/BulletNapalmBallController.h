#pragma once
// The napalm ball's explosion where its lob lands, sized and made critical by the special move.
#include "battle/actuator/BulletExplosionBaseController.h"

namespace Ovani {

class BulletNapalmBallController : public BulletExplosionBaseController {
public:
    static constexpr ObjectID kObjectID = static_cast<ObjectID>(441);

    void InitResource() override;
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    void InitAppear() override;
};

}  // namespace Ovani
