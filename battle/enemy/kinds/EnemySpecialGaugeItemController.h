#pragma once
// The special-gauge item: a spinning pick-up that any hit destroys. Dying, it flies into the ball
// and shrinks away; its kill reward charges the special-move gauge through the base's card charge.
// It grows in over its appearance and turns once every `rotationTime` after a pause.
#include <cstdint>
#include <optional>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyTimer.h"
#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"

namespace Ovani::Battle {

class EnemySpecialGaugeItemController final : public EnemyBaseController {
public:
    static constexpr int32_t kObjectId = 249;
    static constexpr const char* kTemplateAddress = "enemy/specialgaugeitem";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

    Engine::Ref<Engine::SceneObject> modelObject;
    OVANI_REFS(EnemySpecialGaugeItemController, modelObject)
    float appearTime = 0.5f, deadTime = 1.0f, rotationTime = 2.0f, rotationIntervalTime = 1.0f;
    Engine::AnimationCurve lerpCurve, lerpScaleCurve;
    // The spin: a pause of `rotationIntervalTime`, then one turn over `rotationTime`.
    std::optional<EnemyTimer> waitTimer;
    float waitDelay = 0.0f;
    Network::Ports::IEffectItem* waitEffect = nullptr;
    Engine::Vector3 startDeadPosition;

    void CreateEffect();
    void UpdateModelRotation(float deltaTime);
    void Initialize() override;
    void Release() override;
    void OnDestroy() override;
    void Damage(int32_t damage, const Engine::Vector3& force, bool isChangeDamage, bool isChangeDead) override;
    void VanishEnemy() override {}
    void NotifyFinishedEnemyPositionManagerAdd() override;

protected:
    void InitAppear() override;
    void UpdateAppear(float deltaTime) override;
    void ExitAppear() override;
    void InitWait() override;
    void UpdateWait(float deltaTime) override;
    void InitMove() override;
    void UpdateMove(float deltaTime) override;
    void InitDead() override;
    void UpdateDead(float deltaTime) override;
    void InitDisAppear() override;

private:
    void StartSpin();
    void DestroyEffect();
    void SetScale(float s);
};

}  // namespace Ovani::Battle
