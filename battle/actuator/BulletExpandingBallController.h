#pragma once
// The expanding ball's burst as it changes back: as large as the ball had grown, with the special
// move's own power and critical rate.
#include "battle/actuator/BulletExplosionBaseController.h"

namespace Ovani {

class BulletExpandingBallController : public BulletExplosionBaseController {
public:
    static constexpr ObjectID kObjectID = static_cast<ObjectID>(453);

    void InitResource() override;
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    void InitAppear() override;
};

}  // namespace Ovani
