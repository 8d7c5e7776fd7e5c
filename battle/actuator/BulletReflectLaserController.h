#pragma once
// The reflecting laser: one beam from its muzzle; each of its beams, once fully grown, chains a
// new beam from the point it struck along the bounced heading, until the skill's first parameter
// of bounces has been made.
#include <cstdint>

#include "battle/actuator/BulletLaserChildBaseController.h"
#include "battle/actuator/BulletLaserParentBaseController.h"

namespace Ovani {

class BulletReflectLaserParentController final : public BulletLaserParentBaseController {
public:
    BulletReflectLaserParentController() { laserCount = 1; }
    // The bounces still allowed.
    int32_t reflectCount = 0;

    // Each beam that becomes its child reports its bounce to it, once however often added.
    void AddChild(ObjectBaseController* child) override;
    void OnReflectLaser(const Engine::Vector3& reflectPosition, const Engine::Vector3& reflectAngles);

    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene) {
        return BuildKind<BulletReflectLaserParentController>(scene, "BulletReflectLaserParent");
    }

protected:
    void InitAppear() override;
};

class BulletReflectLaserChildController final : public BulletLaserChildBaseController {
public:
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene) {
        return BuildKind<BulletReflectLaserChildController>(scene, "BulletReflectLaserChild");
    }
};

}  // namespace Ovani
