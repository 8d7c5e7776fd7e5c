#pragma once
// The target plasma: a marker at the skill's position that, while the ball is in flight, ties
// itself to the ball with a plasma beam hitting every enemy it crosses. The marker lasts for the
// skill's time of ball flight; each flight gets a beam of its own, removed when the ball stops. A
// slowed ball slows the beam's own time and spaces its hits further apart.
#include <cstdint>
#include <optional>

#include "battle/actuator/BulletBaseController.h"
#include "battle/actuator/LaserVisuals.h"
#include "engine/math/Vector.h"
#include "framework/TimeController.h"

namespace Engine {
class CapsuleCollider;
}

namespace Ovani {

class BallBaseController;

class BulletTargetPlasmaParentController final : public BulletTargetBaseController {
public:
    static constexpr ObjectID kObjectID = static_cast<ObjectID>(186);

    int32_t bulletCount = 0;
    int32_t bulletMaxCount = 1;
    int32_t bulletStartIndex = 0;
    int32_t addedChildCount = 0;
    Framework::Utility::TimeController appearTimer;
    // None once used up.
    std::optional<Framework::Utility::TimeController> attackTimer;
    LaserVisuals::Visual appearResource, targetResource, edgeResource;
    bool isMakedTaget = false;
    bool isSkillActive = false, isBallActive = false;
    Engine::Ref<Engine::SceneObject> ballObject;
    Engine::Ref<BallBaseController> parentBall;
    bool hasParent = false;

    void AddChild(ObjectBaseController* child) override;
    void RemoveChildFromChild(ObjectBaseController* child);
    void DestroyAllTarget() override;
    void DestroyAll() override;
    void DestroyAllChild() override;
    void LateUpdateObject(float deltaTime) override;
    void Release() override;
    void InitResource() override;
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    void InitAppear() override;
    void UpdateAppear(float deltaTime) override;
};

class BulletTargetPlasmaChildController final : public BulletBaseController {
public:
    static constexpr ObjectID kObjectID = static_cast<ObjectID>(187);

    Engine::Vector3 initialPosition;
    LaserVisuals::Visual bodyResource;
    uint64_t plasmaLoopSE = 0;
    Framework::Utility::TimeController attackTimeController;
    bool isBallReturned = false;
    float baseMultistageHitInterval = 0.0f;
    // How often the beam visual's texture repeats along the beam (x across, y along).
    Engine::Vector2 textureScale{1.0f, 1.0f};

    // The texture repeats once more for every 3 units: ⌊n / 3⌋ + 1 for the length n rounded to
    // the nearest whole number, halves to the even one.
    static float TextureRepeats(float length);
    // A ball slowed to `slowRate` spaces the beam's hits further apart: base × (2 − rate).
    static float SlowedHitInterval(float base, float slowRate) { return base * (2.0f - slowRate); }
    Engine::CapsuleCollider* Capsule() const;
    void OnStartTeamSkill() override;
    void OnStartBulletTime() override;
    void Release() override;
    void InitResource() override;
    void Initialize() override;
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    void InitAppear() override;
    void InitAttack() override;
    void UpdateAttack(float deltaTime) override;
    void InitDisAppear() override;
    void UpdateDisAppear(float deltaTime) override;

private:
    void DropVisual();
    void TakeVisual();
};

}  // namespace Ovani
