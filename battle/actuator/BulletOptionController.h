#pragma once
// The option ball's turrets: a group (the parent) following the turn player's character, which
// while the battle plays fires a volley of straight shots up the field every interval of the
// move, one from each turret point of its visual; each shot (a child) flies on until it meets an
// enemy or a bumper, or vanishes when the battle stops playing.
#include <cstdint>

#include "battle/actuator/BulletBaseController.h"
#include "battle/actuator/LaserVisuals.h"
#include "battle/field/TimeUtility.h"

namespace Ovani {

class BulletOptionParentController final : public BulletBaseController {
public:
    static constexpr ObjectID kObjectID = static_cast<ObjectID>(171);
    static constexpr int32_t kShotIndex = 1;

    float followSpeed = 3.0f;
    float bulletOrbitWidthRange = 0.5f;
    float sideWallDistance = 6.0f;
    LaserVisuals::Visual bodyResource;
    // The pending volley; none between volleys.
    TimeUtility::Routine BulletCreateTimer;

    // Where a turret at `turretX` fires with the sideways spread `spread`: within the side walls.
    static float ShotX(float turretX, float spread, float sideWall);
    // A volley waits for its interval; one whose visual has gone by then fires nothing and stays
    // pending, so that no further volley comes (kept as the turrets have always behaved).
    bool IsVolleyPending() const { return volleyPending_; }

    void InitResource() override;
    void UpdateObject(float deltaTime) override;
    void OnUpdateTeamSkill(float deltaTime) override;
    void OnUpdateBallReturn(float deltaTime) override;
    void Release() override;
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    void InitAppear() override;
    void UpdateAppear(float deltaTime) override;
    void UpdateAttack(float deltaTime) override;

private:
    void Volley();
    void Fire();
    void StopVolley();
    void ShowRoot(bool visible);
    bool volleyPending_ = false;
};

class BulletOptionChildController final : public BulletBaseController {
public:
    static constexpr ObjectID kObjectID = static_cast<ObjectID>(172);
    static constexpr SoundID kAttackSound = static_cast<SoundID>(30012);  // se_option_attack

    float moveSpeed = 15.0f;
    LaserVisuals::Visual bodyResource;

    // A shot flies on each client's own clock from its creation event and is removed by the turn
    // player's word, so at a barrier it stands at another point on each client; its hits show in
    // the enemies' lives, which the barriers compare.
    bool IsComparedAtBarriers() const override { return false; }
    void InitResource() override;
    void HitEnemy(ObjectBaseController* enemy, const Collision& collision) override;
    void HitBumperWall(const Collision& collision) override;
    void Release() override;
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    void InitAppear() override;
    void InitAttack() override;
    void UpdateAttack(float deltaTime) override;
};

}  // namespace Ovani
