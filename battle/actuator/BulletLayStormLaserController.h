#pragma once
// The lay storm laser: a volley of homing shots, its skill's second parameter of them for each of
// up to its first parameter of targets. Each shot swings out on an arc up and back toward the
// players, then bends onto the point its target stood on when it was released, arriving after a
// fixed flight; it can hit only in the second half of the flight, and its first hit starts its
// short fade. The shots are released 0.15 s apart.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "battle/actuator/BulletFlights.h"
#include "battle/field/PooledRef.h"
#include "battle/actuator/BulletParentBaseController.h"
#include "battle/actuator/LaserVisuals.h"
#include "battle/field/TimeUtility.h"

namespace Engine {
class SphereCollider;
}

namespace Ovani {

class BulletLayStormLaserChildController final : public BulletBaseController {
public:
    float homingDuration = 1.2f;
    float laserOrbitWidthRange = 15.0f;
    float laserOrbitMinHeight = 10.0f, laserOrbitMaxHeight = 25.0f;
    float laserOrbitRetreatDepth = 18.0f;
    float disappearDuration = 0.2f;
    bool IsReady = false;
    PooledRef<Battle::EnemyBaseController> LockOnEnemy;
    BulletFlights::Homing flight;
    Engine::Vector3 landingPosition;
    LaserVisuals::Visual bodyResource, landingResource;

    Engine::SphereCollider* LaserCollider() const;
    void HomingTarget(float deltaTime);

    void InitResource() override;
    void DamageEnemy(ObjectBaseController* enemy) override;
    void DisAppear() override;
    void Release() override;

    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    void InitAppear() override;
    void UpdateAppear(float deltaTime) override;
    void InitAttack() override;
    void UpdateAttack(float deltaTime) override;

private:
    TimeUtility::Routine disappearTimer_;
};

class BulletLayStormLaserParentController final : public BulletParentBaseController {
public:
    float fireDelayTime = 0.15f;

    int32_t MaxTargetCount() const;
    int32_t LaserUnit() const;
    int32_t TargetCount() const { return targetCount_; }
    int32_t LaserCount() const { return targetCount_ * std::max<int32_t>(0, LaserUnit()); }
    Children<BulletLayStormLaserChildController> LaserList() const {
        return ChildList<BulletLayStormLaserChildController>();
    }

    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    void InitAppear() override;
    void UpdateAppear(float deltaTime) override;
    void InitAttack() override;
    void UpdateAttack(float deltaTime) override;

private:
    int32_t targetCount_ = 0;
    // In blocks kept for reuse: each battle's bodies are new.
    // Picked as the volley appears and handed to its shots as they go: a target killed meanwhile
    // may be back out of its pool as another enemy, which the shot was never meant for.
    Engine::RecycledFrames::Vector<PooledRef<Battle::EnemyBaseController>> targetEnemies_;
};

}  // namespace Ovani
