#pragma once
// The target penetrator: a marker at the skill's position that, while the ball is in flight,
// makes the ball fire a piercing shot toward the marker every interval for the skill's time
// (both slowed with the ball). Each shot flies straight from the ball toward the marker, hits
// every enemy it passes and stops at an enemy that stops it or at a wall; heading up-field it
// crosses the laser wall.
#include <cstdint>

#include "battle/actuator/BulletBaseController.h"
#include "battle/actuator/LaserVisuals.h"
#include "framework/TimeController.h"

namespace Ovani {

class BallBaseController;

class BulletTargetPenetrateBulletParentController final : public BulletTargetBaseController {
public:
    static constexpr ObjectID kObjectID = static_cast<ObjectID>(153);

    int32_t bulletCount = 0, addedChildCount = 0;
    int32_t bulletMaxCount = 0;
    int32_t bulletStartIndex = 0;
    Framework::Utility::TimeController appearTimer, attackTimer;
    float skillTime = 0.0f;
    float timer = 0.0f;
    LaserVisuals::Visual appearResource, targetResource;
    bool isMakedTaget = false;
    bool isSkillActive = false;
    Engine::Ref<Engine::SceneObject> ballObject;
    Engine::Ref<BallBaseController> parentBall;
    bool hasParent = false;
    bool isBallReturned = false;

    void AddChild(ObjectBaseController* child) override;
    void DestroyAllTarget() override;
    void DestroyAll() override;
    void DestroyAllChild() override;
    void OnShotService() override;
    void OnStartTeamSkill() override;
    void OnStartBulletTime() override;
    void LateUpdateObject(float deltaTime) override;
    void Release() override;
    void InitResource() override;
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    void InitAppear() override;
    void UpdateAppear(float deltaTime) override;

private:
    void Fire();
    bool attackFinished_ = false;
};

class BulletTargetPenetrateBulletChildController final : public BulletBaseController {
public:
    static constexpr ObjectID kObjectID = static_cast<ObjectID>(158);
    LaserVisuals::Visual bodyResource;

    BulletTargetPenetrateBulletChildController() { initSpeedPower = 10.0f; }
    void Release() override;
    void InitResource() override;
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    void InitMove() override;
    void UpdateMove(float deltaTime) override;
    void HitEnemy(ObjectBaseController* enemy, const Collision& collision) override;
    void HitLaserWall(const Collision& collision) override;
    void HitSideWall(const Collision& collision) override;
    void HitBumperWall(const Collision& collision) override;
};

}  // namespace Ovani
