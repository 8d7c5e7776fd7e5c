#pragma once
// One meteor: it waits where it was made until its parent lets it fall, marks its target, falls
// on it in a straight line, and lands with an explosion that hits the enemies under it. A meteor
// still falling when a wave that is not the last is cleared vanishes without landing.
#include <cstdint>

#include "battle/actuator/BulletBaseController.h"
#include "battle/actuator/LaserVisuals.h"
#include "battle/field/TimeUtility.h"

namespace Engine {
class SphereCollider;
}

namespace Ovani {

class BulletMeteoChildController final : public BulletBaseController {
public:
    float fallDuration = 1.0f;
    // How long the target markers stay once the fall starts; never longer than the fall.
    float markingDuration = 0.5f;
    // The landing's explosion, before removal.
    float disappearDuration = 0.5f;

    // Set by the parent when the meteor may fall.
    bool IsStartFall = false;
    float StandbyDuration = 0.0f;
    Engine::Vector3 TargetPosition;
    Engine::Vector3 ExplosionScale;
    LaserVisuals::Visual TargetResource, MarkerResource;
    LaserVisuals::Visual bodyResource, landingResource;

    // The landing's hit zone.
    Engine::SphereCollider* LandingCollider() const;
    // The target area and marker visuals, at scale zero until the parent shapes them.
    void InitializeResource(uint32_t resourceID, bool isSpecialMove);
    // Sets it falling on `target` after `standby` seconds, landing with `scale`, from `from`.
    void Fall(const Engine::Vector3& from, const Engine::Vector3& target, const Engine::Vector3& scale, float standby);

    void Attack() override;
    void DisAppear() override;
    void Release() override;

    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    void InitAppear() override;
    void UpdateAppear(float deltaTime) override;
    void InitAttack() override;
    void UpdateAttack(float deltaTime) override;

private:
    TimeUtility::Routine standbyTimer_, landingTimer_;
    // Where the fall began.
    Engine::Vector3 fallStart_;
    void GiveBackMarks();
};

}  // namespace Ovani
