#pragma once
// The expanding shock wave: a parent that picks up to `Param1` target enemies and sends one ground
// wave toward each, released 0.15 s apart with a camera shake each. A wave travels straight
// toward its target, widening as it goes up to a limit, passes through and hits what it crosses,
// and bursts when, past half-way to the wall behind its target, it meets a wall or an enemy that
// stops it.
//
// The parent counts, releases and ends only its own waves (they carry its Guid in their record),
// so two shock waves at once each release and end with their own.
#include <cstdint>
#include <vector>

#include "battle/field/PooledRef.h"
#include "battle/actuator/BulletBaseController.h"
#include "battle/actuator/BulletLockOn.h"
#include "battle/actuator/BulletParentBaseController.h"
#include "battle/actuator/LaserVisuals.h"
#include "battle/field/TimeUtility.h"

namespace Ovani {

class BulletExpandingShockWaveChildController;

class BulletExpandingShockWaveParentController final : public BulletParentBaseController {
public:
    static constexpr ObjectID kObjectID = static_cast<ObjectID>(212);
    float fireDelayTime = 0.15f;

    int32_t MaxTargetCount() const;
    // The targets and the number of waves, picked on first asking after each appearance.
    const BulletLockOn::Enemies& TargetEnemies() { return Targets().enemies; }
    int32_t TargetCount() { return Targets().count; }
    Children<BulletExpandingShockWaveChildController> ShockWaveList() const;
    int32_t AliveCount() const { return ChildCount(); }
    void FireShockWave();

    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    void InitAppear() override;
    void UpdateAppear(float deltaTime) override;
    void InitAttack() override;
    void UpdateAttack(float deltaTime) override;

private:
    const BulletLockOn::TargetPick& Targets();
    BulletLockOn::TargetPick targets_;
    // The same targets as they were picked, for the waves that go one by one after: a target
    // killed meanwhile may be back out of its pool as another enemy.
    Engine::RecycledFrames::Vector<PooledRef<EnemyBaseController>> targetRefs_;
    bool targetsPicked_ = false;
};

class BulletExpandingShockWaveChildController final : public BulletBaseController {
public:
    static constexpr ObjectID kObjectID = static_cast<ObjectID>(213);
    float moveSpeed = 10.0f;
    float disappearDuration = 1.0f;
    bool IsReady = false;
    PooledRef<EnemyBaseController> TargetEnemy;
    float initialDistance = 0.0f;
    Engine::Vector3 muzzlePosition, landingPosition;
    LaserVisuals::Visual muzzleResource, bodyResource, landingResource;
    TimeUtility::Routine disappearTimer;

    float InitialSize() const;
    void MoveShockWave(float deltaTime);
    void ExpandShockWave();
    bool IsLandingBullet() const;
    // Bursts once: it stays where it is, at its size, for `disappearDuration`, then leaves.
    void DisAppear() override;
    void Release() override;
    void InitResource() override;
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    void InitAppear() override;
    void UpdateAppear(float deltaTime) override;
    void InitAttack() override;
    void UpdateAttack(float deltaTime) override;
    void HitEnemy(ObjectBaseController* enemy, const Collision& collision) override;
    void HitSideWall(const Collision& collision) override;
    void HitBumperWall(const Collision& collision) override;
    void HitLaserWall(const Collision& collision) override;

private:
    void WallContact(const Collision& collision);
};

}  // namespace Ovani
