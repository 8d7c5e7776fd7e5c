/*
 * Sets the twin laser's beam count and spacing and builds the templates of its two kinds, leaving
 * all behaviour to the shared laser bases.
 */
#pragma once
// The twin laser: two beams from its muzzle, back to back.
#include "battle/actuator/BulletLaserChildBaseController.h"
#include "battle/actuator/BulletLaserParentBaseController.h"

namespace Ovani {

class BulletTwinLaserParentController final : public BulletLaserParentBaseController {
public:
    BulletTwinLaserParentController() {
        laserCount = 2;
        // Half a turn between the beams: with one at 30 degrees, the other points to 210.
        offsetAngle = 180.0f;
    }
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene) {
        return BuildKind<BulletTwinLaserParentController>(scene, "BulletTwinLaserParent");
    }
};

class BulletTwinLaserChildController final : public BulletLaserChildBaseController {
public:
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene) {
        return BuildKind<BulletTwinLaserChildController>(scene, "BulletTwinLaserChild");
    }
};

}  // namespace Ovani
