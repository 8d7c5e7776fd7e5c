#pragma once
// A thunder bolt: one on every hittable enemy, each after its own delay (the cascade), strikes
// where it stands for two seconds with its collider on and its effect shown, then goes.
#include <cstdint>

#include "battle/actuator/BulletBaseController.h"
#include "framework/TimeController.h"

namespace Engine {
class CapsuleCollider;
}

namespace Ovani {

class BulletThunderController final : public BulletBaseController {
public:
    // The bolt's power. The thunder skill's record carries none (it is the same skill whoever
    // draws it), so the bolt takes this once its record has been applied; taking the record's 0
    // would leave the skill without damage.
    static constexpr int32_t kBoltPower = 10;
    static constexpr float kAttackTime = 2.0f;

    Engine::Ref<Engine::SceneObject> rootParticleSystem;
    Framework::Utility::TimeController delayTimeController, attackTimeController;

    Engine::CapsuleCollider* BoltCollider() const;
    void Setup(float attackTime);
    void DisableEffect();

    void Awake() override;
    void Initialize() override;
    void Appear() override;
    void Attack() override;

    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    void UpdateAppear(float deltaTime) override;
    void InitAttack() override;
    void UpdateAttack(float deltaTime) override;
    void UpdateDisAppear(float deltaTime) override;

private:
    void Hide();
};

}  // namespace Ovani
