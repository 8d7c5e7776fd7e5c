#pragma once
// The shock wave of a swing-power ball's swing: it runs straight up the field from the character
// and bursts when it meets a hittable enemy or a bumper wall, or when the battle leaves play. Its
// box gives way to the burst's sphere once the burst is past its threshold, and from then on it
// hits with the explosion's power.
#include "battle/actuator/BulletBaseController.h"
#include "battle/actuator/LaserVisuals.h"
#include "battle/field/TimeUtility.h"

namespace Engine {
class BoxCollider;
class SphereCollider;
}  // namespace Engine

namespace Ovani {

class BulletSwingPowerController final : public BulletBaseController {
public:
    // The skill's table names no kind of its own for it; 461 is free among the field objects.
    static constexpr ObjectID kObjectID = static_cast<ObjectID>(461);
    float disappearDuration = 1.0f;
    float blastThreshold = 0.2f;
    LaserVisuals::Visual muzzleResource, bodyResource, landingResource;
    // The running burst, none before it.
    TimeUtility::Routine DisappearTimer;

    bool IsBursting() const { return DisappearTimer != nullptr; }
    bool IsBlasting() const { return blasting_; }
    // The burst, once.
    void DisAppear() override;
    void Release() override;
    void InitResource() override;
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    void InitAppear() override;
    void InitAttack() override;
    void UpdateAttack(float deltaTime) override;
    void HitEnemy(ObjectBaseController* enemy, const Collision& collision) override;
    void HitBumperWall(const Collision& collision) override;

private:
    // The shock wave's box on, or the explosion's sphere.
    void UseExplosionCollider(bool explosion);
    bool blasting_ = false;
};

}  // namespace Ovani
