#pragma once
// The penetrate-spread shot: flies straight for its life, passing through enemies it may pierce;
// off a wall, or off an enemy immune to piercing, it bounces, leaving at a whole number of degrees.
#include "battle/actuator/BulletBaseController.h"
#include "battle/actuator/LaserVisuals.h"

namespace Ovani {

class BulletPenetrateSpreadBulletController final : public BulletBaseController {
public:
    // The skill's table names no kind of its own for it; 291 is free among the field objects.
    static constexpr ObjectID kObjectID = static_cast<ObjectID>(411);
    float lifeDuration = 2.0f;
    LaserVisuals::Visual bodyResource;

    // Reflects off `normal` and truncates each Euler angle to whole degrees (toward −∞).
    void Bounce(const Engine::Vector3& normal);
    void Release() override;
    void InitResource() override;
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    // It flies from its first frame.
    void InitAppear() override;
    void InitMove() override;
    void UpdateMove(float deltaTime) override;
    void HitEnemy(ObjectBaseController* enemy, const Collision& collision) override;
    void HitSideWall(const Collision& collision) override;
    void HitBumperWall(const Collision& collision) override;
    void HitLaserWall(const Collision& collision) override;

private:
    void WallContact(const Collision& collision);
};

}  // namespace Ovani
