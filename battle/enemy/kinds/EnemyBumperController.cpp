#include "battle/enemy/kinds/EnemyBumperController.h"

#include <fmt/format.h>

#include <algorithm>

#include "battle/enemy/kinds/SimpleKindBody.h"
#include "engine/loop/FrameClock.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani::Battle {

Engine::SceneObject* EnemyBumperController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = SimpleKindBody::Build(scene, "EnemyBumper", "", {});
    auto* kind = SimpleKindBody::AddKind<EnemyBumperController>(o);
    if (kind->meshRenderer) kind->modelRootObjectTransform = kind->meshRenderer->sceneObject()->transform();
    // Wide at once, a little narrow, then back to rest within the second.
    kind->scaleRateCurve = Engine::AnimationCurve{{0.0f, 0.0f}, {0.15f, 1.0f}, {0.45f, -0.3f}, {0.75f, 0.1f}, {1.0f, 0.0f}};
    return o;
}

void EnemyBumperController::Awake() {
    EnemyBaseController::Awake();
    bumperAction = BumperAction(position(), spring, damper, springVerticalPower);
    isBumper = true;
}

void EnemyBumperController::Bumper(const Engine::Vector3& addForce) {
    bumperAction.Init(addForce);
    bumperFlags.Set(EnemyBumperFlag::Action);
}

void EnemyBumperController::UpdateObject(float deltaTime) {
    EnemyBaseController::UpdateObject(deltaTime);
    // The spring follows the engine's frame, not the object's own (slowed or paused) time.
    bumperAction.Update(sceneObject()->world().Get<Engine::FrameClock>().deltaTime());
    if (meshRenderer) meshRenderer->sceneObject()->transform()->set_localPosition(bumperAction.CurrentOffset());
}

void EnemyBumperController::Damage(int32_t damage, const Engine::Vector3& force, bool isChangeDamage, bool isChangeDead) {
    EnemyBaseController::Damage(damage, force, isChangeDamage, isChangeDead);
    // A hit that took its last life leaves it dying: the bounce must not bring it back to Wait.
    if (life > 0 && !IsDown()) Event();
}

void EnemyBumperController::InitEvent() { eventTime = 0.0f; }

void EnemyBumperController::UpdateEvent(float deltaTime) {
    eventTime += deltaTime;
    const bool ended = eventTime >= 1.0f;
    eventTime = std::min(eventTime, 1.0f);
    const float a = scaleRateCurve.Evaluate(eventTime) * (maxScale - 1.0f) + 1.0f;
    if (modelRootObjectTransform) modelRootObjectTransform->set_localScale(Engine::Vector3(a, 1.0f, a));
    if (ended) Wait();
}

std::string EnemyBumperController::DigestState() const {
    return EnemyBaseController::DigestState() + fmt::format("|bumper{}", bumperFlags.value);
}

}  // namespace Ovani::Battle
