#pragma once
// A shot of the fan a wall-hit-spread ball sprays at each wall it strikes: it flies along its own
// heading until it lands, at an enemy that stops it or at a wall in the second half of its way
// to the first wall ahead; out of play it vanishes.
#include "battle/actuator/BulletBaseController.h"
#include "battle/actuator/LaserVisuals.h"
#include "battle/field/TimeUtility.h"
#include "engine/math/Quaternion.h"

namespace Ovani {

class BulletWallHitSpreadBulletController final : public BulletBaseController {
public:
    // The skill's table names no kind of its own for it; 462 is free among the field objects.
    static constexpr ObjectID kObjectID = static_cast<ObjectID>(462);
    static constexpr EffectID kVanish = static_cast<EffectID>(178);  // Bullet_Vanish
    float disappearDuration = 1.0f;
    float initialDistance = 0.0f;
    Engine::Vector3 landingPosition;
    LaserVisuals::Visual muzzleResource, bodyResource, landingResource;
    // The running landing, none before it.
    TimeUtility::Routine LandingTimer;

    // Past the first half of the way to landingPosition.
    bool IsLandingBullet() const;
    // Lands once: the landing visual, then the removal after disappearDuration.
    void LandingBullet();
    bool IsLanding() const { return LandingTimer != nullptr; }
    void Release() override;
    void InitResource() override;
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    void InitAppear() override;
    void InitAttack() override;
    void UpdateAttack(float deltaTime) override;
    void HitEnemy(ObjectBaseController* enemy, const Collision& collision) override;
    void HitLaserWall(const Collision& collision) override;
    void HitSideWall(const Collision& collision) override;
    void HitBumperWall(const Collision& collision) override;

private:
    void WallContact(const Collision& collision);
    // The heading the shot flies along: the forward of its rotation, worked out again only when
    // the rotation differs from the one it was worked out from (a shot keeps its launch heading).
    const Engine::Vector3& Heading();

    Engine::Quaternion headingFrom_;
    Engine::Vector3 heading_;
    bool headingKnown_ = false;
};

}  // namespace Ovani
