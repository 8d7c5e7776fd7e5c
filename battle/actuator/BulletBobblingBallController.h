#pragma once
// The bobbling ball: a ball that hops from enemy to enemy on ballistic arcs, hitting each one it
// lands on and multiplying its power at every hit, until it has made its number of hits or finds
// nothing in reach. Within one cycle it hits each enemy in reach once, nearest first; a new cycle
// never starts on the enemy it has just hit while another is in reach.
#include <cstdint>
#include <vector>

#include "battle/actuator/BulletBaseController.h"
#include "battle/actuator/LaserVisuals.h"
#include "engine/core/Guid.h"
#include "engine/math/Vector.h"

namespace Ovani {

// One hop: the arc from StartPos along TargetDir, rising along Up.
struct ProjectileParam {
    Engine::Vector3 TargetDir, Up, StartPos, TargetPos;
    float V0x = 0.0f, V0y = 0.0f, ThetaInRad = 0.0f, TimeToReach = 0.0f, T = 0.0f;
    bool IsAbleToHit = false;

    ProjectileParam() = default;
    ProjectileParam(const Engine::Vector3& start, const Engine::Vector3& end, const Engine::Vector3& targetDir, float v0x,
                    float v0y, float thetaInRad, float timeToReach, bool isAbleToHit);
    // The point of the arc `t` seconds into the hop under `gravity`.
    Engine::Vector3 PositionAt(float t, float gravity) const;
};

class BulletBobblingBallController final : public BulletBaseController {
public:
    static constexpr ObjectID kObjectID = static_cast<ObjectID>(169);
    enum class EffectIndex : int32_t { Loop = 0, Miss = 1, Range = 2 };
    static constexpr float BaseG = 441.0f;

    float hitHeight = 0.5f;
    float defaultJumpTime = 0.3f;
    float defaultGravityFactor = 1.0f;
    float disappearDuration = 0.1f;

    // The skill's settings, read at every appearance (a value below 1 takes the default).
    float scale = 1.0f, damageMultiplier = 1.0f, rangeRadius = 10.0f;
    int32_t maxHitCount = 5;
    float jumpTime = 0.3f, gravityFactor = 1.0f;

    float gravity = BaseG;
    float currentPower = 0.0f;
    int32_t currentHitCount = 0;
    Engine::Ref<ObjectBaseController> currentEnemy;
    std::vector<Engine::Guid> hitEnemies;
    LaserVisuals::Visual bodyResource, missResource;
    std::vector<LaserVisuals::Visual> rangeResourceList;
    ProjectileParam projectileParam;

    // The power of the next hit, truncated; a power grown past int32 stays at its largest value.
    int32_t TotalAttackPower() const override;
    void UpdateObject(float deltaTime) override;
    void Release() override;
    void InitResource() override;
    void InitParam();
    void PlayEffect(EffectIndex index);
    // Plans the next hop; returns the enemy it goes for, or none.
    ObjectBaseController* CalcProjectileParamToNextTarget();
    void FailHit();
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    void InitAppear() override;
    void InitMove() override;
    void UpdateMove(float deltaTime) override;
    void ExitMove() override;
    void InitAttack() override;

private:
    bool failing_ = false;
};

}  // namespace Ovani
