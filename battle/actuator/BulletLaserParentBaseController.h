#pragma once
// A laser's muzzle: created by a skill's actuator at the skill's position, it fires a fan of
// beams (its kind sets how many and how far apart), keeps its muzzle visual while they shine and
// ends on the first frame of its attack with none of its own beams left.
//
// Each parent counts, ends and narrows only its own beams (BulletParentBaseController).
#include <cstdint>
#include <vector>

#include "battle/actuator/BulletParentBaseController.h"
#include "battle/actuator/LaserVisuals.h"

namespace Ovani {

class BulletLaserChildBaseController;

class BulletLaserParentBaseController : public BulletParentBaseController {
public:
    float appearDuration = 0.2f;
    float disappearDuration = 0.2f;
    int32_t laserCount = 0;
    float offsetAngle = 90.0f;
    Engine::Ref<BulletResourceBaseController> muzzleResource;

    // This parent's live beams, in the order they became its children.
    Children<BulletLaserChildBaseController> LaserList() const;

    // The muzzle's growing, shining and shrinking, and its end once no beam is left, run on each
    // client's own timers from its creation event; the room's digests compare it as it came in,
    // from that event until the turn player's destroy event.
    ObjectState BarrierState() const override { return ObjectState::Appear; }
    void Release() override;
    void InitResource() override;

    // The template of a laser kind: this base's object with the kind's controller on it.
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene, const char* name);
    template <class Kind>
    static Engine::SceneObject* BuildKind(Engine::Scene& scene, const char* name) {
        return LaserVisuals::WithKind<Kind>(BuildTemplate(scene, name));
    }

protected:
    void InitAppear() override;
    void InitAttack() override;
    void UpdateAttack(float deltaTime) override;
    // Creates one beam (the skill's bullet at index 1) here, turned to `yaw`, with `param`.
    void CreateLaser(int32_t playerSkillID, float yaw, const BulletCreateParam& param);
    void CreateLaserAt(int32_t playerSkillID, const Engine::Vector3& position, const Engine::Vector3& angles,
                       const BulletCreateParam& param);
};

}  // namespace Ovani
