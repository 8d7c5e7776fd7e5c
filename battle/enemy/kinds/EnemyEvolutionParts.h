#pragma once
// The second form's parts: two shields that guard it (they take no damage and defend while
// hittable) and the weak point, which forwards every hit to the form as weak-point damage.
// Neither counts as a living enemy of its own.
#include <cstdint>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/kinds/EnemyEvolution2ndController.h"
#include "battle/enemy/kinds/WeakPointPart.h"

namespace Engine {
class Collider;
}  // namespace Engine

namespace Ovani::Battle {

class EnemyEvolutionShieldController final : public EnemyBaseController {
public:
    static constexpr int32_t kObjectId = 262;
    static constexpr const char* kTemplateAddress = "enemy/evolutionshield";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

    Engine::Collider* leftCollider = nullptr;
    Engine::Collider* rightCollider = nullptr;
    Engine::Vector3 rotationEuler{-50.0f, 0.0f, 0.0f};
    bool IsLeftCollider = false;
    // A third shield takes no side.
    bool hasSide = false;

    void SetShield(bool isLeft);
    void SetRotation(const Engine::Quaternion& rotation);
    void Damage(int32_t, const Engine::Vector3&, bool, bool) override {}
    bool IsDefenceable(Engine::Vector3&, bool) override { return isHit; }
    void Wait() override;
    void SetInterruptedData() override;
    void Start() override;

protected:
    void InitAppear() override;

private:
    void InitializeShield();
};

class EnemyEvolutionWeakPointController final : public WeakPointPartOf<EnemyEvolution2ndController> {
public:
    static constexpr int32_t kObjectId = 263;
    static constexpr const char* kTemplateAddress = "enemy/evolutionweakness";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

    void SetWeakMeshRenderer(Engine::Renderer* renderer) { meshRenderer = renderer; }
    void Wait() override;
    void Start() override;

protected:
    void SetUpPart() override;
};

}  // namespace Ovani::Battle
