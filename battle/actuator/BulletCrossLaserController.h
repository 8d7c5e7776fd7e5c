/*
 * Fixes the shared parent laser at four beams and builds the parent and child templates through
 * BuildKind, leaving all other behaviour to the two base classes.
 */
#pragma once
// The cross laser: four beams from its muzzle, a quarter turn apart.
#include "battle/actuator/BulletLaserChildBaseController.h"
#include "battle/actuator/BulletLaserParentBaseController.h"

namespace Ovani {

class BulletCrossLaserParentController final : public BulletLaserParentBaseController {
public:
    // Set in the constructor, so the count is in place before any later call on the object.
    BulletCrossLaserParentController() { laserCount = 4; }
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene) {
        return BuildKind<BulletCrossLaserParentController>(scene, "BulletCrossLaserParent");
    }
};

class BulletCrossLaserChildController final : public BulletLaserChildBaseController {
public:
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene) {
        return BuildKind<BulletCrossLaserChildController>(scene, "BulletCrossLaserChild");
    }
};

}  // namespace Ovani
