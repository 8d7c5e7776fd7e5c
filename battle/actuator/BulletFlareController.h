#pragma once
// The flare: one burst at the skill's point that hits the enemies inside it for a second.
#include "battle/actuator/BulletBaseController.h"
#include "battle/actuator/LaserVisuals.h"

namespace Engine {
class SphereCollider;
}

namespace Ovani {

class BulletFlareController final : public BulletBaseController {
public:
    float disappearDuration = 1.0f;
    LaserVisuals::Visual bodyResource;

    Engine::SphereCollider* FlareCollider() const;

    void InitResource() override;
    void DisAppear() override;
    void Release() override;

    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    void InitAppear() override;
    void InitAttack() override;

private:
    bool leaving_ = false;
};

}  // namespace Ovani
