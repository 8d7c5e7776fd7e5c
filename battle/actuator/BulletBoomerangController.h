#pragma once
// The boomerang: one thrown at each of up to its skill's first parameter of targets, its second
// parameter of milliseconds apart. Each flies out on a curve to where its target stood when it was
// thrown, hovers there, flies back on the mirrored curve to where it was thrown from and vanishes,
// hitting what it touches on the way.
#include <cstdint>
#include <vector>

#include "battle/field/PooledRef.h"
#include "battle/actuator/BulletParentBaseController.h"
#include "battle/actuator/LaserVisuals.h"

namespace Ovani {

class BulletBoomerangChildController final : public BulletBaseController {
public:
    float moveSpeed = 20.0f;
    float hoveringDuration = 0.25f;
    float disappearDuration = 0.25f;
    bool IsReady = false;
    PooledRef<Battle::EnemyBaseController> TargetEnemy;
    LaserVisuals::Visual bodyResource, landingResource;

    // The throw: from where, to where, and how long one way takes.
    Engine::Vector3 ThrowPoint() const { return throwPoint_; }
    Engine::Vector3 FarPoint() const { return farPoint_; }
    float FlightTime() const { return flightTime_; }

    void InitResource() override;
    void DisAppear() override;
    void Release() override;

    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    void InitAppear() override;
    void UpdateAppear(float deltaTime) override;
    void InitAttack() override;

private:
    void MoveTo(float t, bool returning);
    Engine::Vector3 throwPoint_, farPoint_;
    float flightTime_ = 0.0f;
    bool leaving_ = false;
};

class BulletBoomerangParentController final : public BulletParentBaseController {
public:
    float appearDuration = 0.1f;
    LaserVisuals::Visual appearResource, muzzleResource;

    int32_t MaxTargetCount() const;
    int32_t TargetCount() const { return targetCount_; }
    Children<BulletBoomerangChildController> BoomerangList() const { return ChildList<BulletBoomerangChildController>(); }

    void InitResource() override;
    void Release() override;

    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    void InitAppear() override;
    void UpdateAppear(float deltaTime) override;
    void InitAttack() override;
    void UpdateAttack(float deltaTime) override;

private:
    int32_t targetCount_ = 0;
    bool created_ = false;
    // In blocks kept for reuse: each battle's bodies are new.
    // Picked as the volley appears and handed to its shots as they go: a target killed meanwhile
    // may be back out of its pool as another enemy, which the shot was never meant for.
    Engine::RecycledFrames::Vector<PooledRef<Battle::EnemyBaseController>> targetEnemies_;
};

}  // namespace Ovani
