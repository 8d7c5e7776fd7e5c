#pragma once
// The breath: one bullet that turns toward the nearest enemy and sweeps a cone of fire across it.
// The cone is a chain of segment visuals, each hung at the joint of the one before and scaled by
// the skill's joint scale, so the chain widens as it goes; the bullet's box collider is stretched
// over the whole chain. After a short deploy, in which the segments light up one after another,
// it turns through the skill's angle in half a second, centred on the enemy's direction, and is
// then destroyed.
#include <cstdint>
#include <vector>

#include "battle/actuator/BulletBaseController.h"
#include "battle/actuator/LaserVisuals.h"
#include "framework/TimeController.h"

namespace Engine {
class BoxCollider;
}

namespace Ovani {

class BulletBreathController final : public BulletBaseController {
public:
    // The kind lists no id of its own; 290 is free among the field objects.
    static constexpr ObjectID kObjectID = static_cast<ObjectID>(410);
    static constexpr float DefaultBreathSizeX = 2000.0f;
    static constexpr float DefaultBreathSizeZ = 3000.0f;
    static constexpr float DefaultJointScale = 1000.0f;
    static const Engine::Vector3 DefaultBodySize;

    float breathDeployTime = 0.2f;
    float breathAttackTime = 0.5f;
    float breathJointPosZ = 2.0f;
    Framework::Utility::TimeController breathDeployTimer, breathAttackTimer;
    std::vector<LaserVisuals::Visual> bodyResourceList;
    LaserVisuals::Visual muzzleResource;
    Engine::Vector3 breathRotateAxis;
    float rotateAngle = 0.0f;
    uint64_t breathLoopSE = 0;

    Engine::BoxCollider* BodyCollider() const;
    // Segments lit so far in the deploy.
    int32_t LitSegments() const { return lit_; }

    void Release() override;
    void InitResource() override;
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    void InitAppear() override;
    void UpdateAppear(float deltaTime) override;
    void ExitAppear() override;
    void InitAttack() override;
    void UpdateAttack(float deltaTime) override;

private:
    void ChainSegments();
    void LightSegmentsUpTo(int32_t count);
    int32_t lit_ = 0;
};

}  // namespace Ovani
