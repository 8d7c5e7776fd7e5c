#pragma once
// The bumper: an enemy whose model springs away from every push and swings back (BumperAction),
// and whose body bounces wide for a second after each hit (its Event state). As a bumper its hits
// stop nothing and add no combo.
#include <cstdint>
#include <string>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/kinds/BumperAction.h"
#include "battle/enemy/kinds/KindFlags.h"
#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"

namespace Engine {
class Transform;
}

namespace Ovani::Battle {

enum class EnemyBumperFlag : int32_t {
    // Its spring has been pushed at least once.
    Action = 1,
};
struct EnemyBumperFlags : KindFlags<EnemyBumperFlag> {
    bool IsAction() const { return Is(EnemyBumperFlag::Action); }
};

class EnemyBumperController final : public EnemyBaseController {
public:
    static constexpr const char* kTemplateAddress = "enemy/bumper";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

    float maxScale = 1.4f;
    // The bounce over one second: 0 at rest, 1 at its widest.
    Engine::AnimationCurve scaleRateCurve;
    Engine::Ref<Engine::Transform> modelRootObjectTransform;
    float eventTime = 0.0f;
    BumperAction bumperAction;
    EnemyBumperFlags bumperFlags;

    void Awake() override;
    void UpdateObject(float deltaTime) override;
    void Damage(int32_t damage, const Engine::Vector3& force, bool isChangeDamage, bool isChangeDead) override;
    void Bumper(const Engine::Vector3& addForce) override;
    std::string DigestState() const override;

protected:
    void InitEvent() override;
    void UpdateEvent(float deltaTime) override;
    void ExitEvent() override {}
};

}  // namespace Ovani::Battle
