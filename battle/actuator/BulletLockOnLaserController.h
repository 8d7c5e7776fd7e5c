#pragma once
// The lock-on lasers: no muzzle of their own; the parent aims at the first enemy its target
// settings give (else at the bumper wall) and fires at once. The lock-on laser sends the skill's
// first parameter of beams along that one heading; the trident fans the first parameter + 1 beams
// around it, the fifth parameter degrees apart, each side beam weaker by the third parameter.
#include "battle/actuator/BulletLaserChildBaseController.h"
#include "battle/actuator/BulletLaserParentBaseController.h"

namespace Ovani {

class BulletLockOnLaserParentController final : public BulletLaserParentBaseController {
public:
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene) {
        return BuildKind<BulletLockOnLaserParentController>(scene, "BulletLockOnLaserParent");
    }

protected:
    void InitAppear() override;
};

class BulletLockOnLaserChildController final : public BulletLaserChildBaseController {
public:
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene) {
        return BuildKind<BulletLockOnLaserChildController>(scene, "BulletLockOnLaserChild");
    }
};

class BulletLockOnTridentLaserParentController final : public BulletLaserParentBaseController {
public:
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene) {
        return BuildKind<BulletLockOnTridentLaserParentController>(scene, "BulletLockOnTridentLaserParent");
    }

protected:
    void InitAppear() override;
};

class BulletLockOnTridentLaserChildController final : public BulletLaserChildBaseController {
public:
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene) {
        return BuildKind<BulletLockOnTridentLaserChildController>(scene, "BulletLockOnTridentLaserChild");
    }
};

}  // namespace Ovani
