#pragma once
// The lightning strike: a cloud that picks up to its skill's first parameter of enemies and
// strikes them one after another, each strike a child that waits hidden until released onto its
// enemy, flashes there with a collider of the enemy's size and hits it for a second.
#include <cstdint>
#include <vector>

#include "battle/field/PooledRef.h"
#include "battle/actuator/BulletParentBaseController.h"
#include "battle/actuator/LaserVisuals.h"

namespace Engine {
class SphereCollider;
}

namespace Ovani {

class BulletLightningStrikeChildController final : public BulletBaseController {
public:
    float lightningAngleRange = 15.0f;
    float disappearDuration = 1.0f;
    // Set by the parent when the strike may fall, on `LockOnEnemy` (none: it goes at once).
    bool IsReady = false;
    PooledRef<Battle::EnemyBaseController> LockOnEnemy;
    LaserVisuals::Visual appearResource, bodyResource, landingResource;

    Engine::SphereCollider* LightningCollider() const;

    void InitResource() override;
    void DisAppear() override;
    void Release() override;

    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    void InitAppear() override;
    void UpdateAppear(float deltaTime) override;
    void InitAttack() override;

private:
    bool leaving_ = false;
};

class BulletLightningStrikeParentController final : public BulletParentBaseController {
public:
    float fireDelayTime = 0.15f;

    int32_t MaxTargetCount() const;
    int32_t TargetCount() const { return targetCount_; }
    Children<BulletLightningStrikeChildController> LightningList() const {
        return ChildList<BulletLightningStrikeChildController>();
    }
    int32_t AliveCount() const { return ChildCount(); }

    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    void InitAppear() override;
    void UpdateAppear(float deltaTime) override;
    void InitAttack() override;
    void UpdateAttack(float deltaTime) override;

private:
    void FireLightning();
    int32_t targetCount_ = 0;
    // In blocks kept for reuse: each battle's bodies are new.
    // Picked as the volley appears and handed to its shots as they go: a target killed meanwhile
    // may be back out of its pool as another enemy, which the shot was never meant for.
    Engine::RecycledFrames::Vector<PooledRef<Battle::EnemyBaseController>> targetEnemies_;
};

}  // namespace Ovani
