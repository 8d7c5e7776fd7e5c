/*
 * Builds bullet templates and gives a bullet one delayed exit, with the caller holding the flag
 * that keeps the exit single.
 */
#include "battle/actuator/BulletKindParts.h"

#include "battle/actuator/BulletBaseController.h"
#include "battle/field/TimeUtility.h"
#include "data/master/SkillRecords.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Ovani::BulletKindParts {

Engine::SceneObject* BulletObject(Engine::Scene& scene, const char* name, std::optional<float> hitRadius) {
    Engine::SceneObject* o = scene.CreateObject(name);
    o->set_tag("Bullet");
    o->set_layer(static_cast<int>(LayerID::Bullet));
    // Without a radius the object gets neither body nor collider; a radius of 0 still adds both.
    if (hitRadius) {
        o->AddComponent<Engine::Rigidbody>()->isKinematic = true;
        o->AddComponent<Engine::SphereCollider>()->radius = *hitRadius;
    }
    return o;
}

uint32_t EffectResourceId(const BulletBaseController& bullet) {
    const Master::PlayerSkillEffect* effect = bullet.PlayerSkillEffect();
    // The null check covers bullets without a player skill effect.
    return effect ? static_cast<uint32_t>(effect->ResourceId) : 0u;
}

void LeaveAfter(BulletBaseController& bullet, float seconds, bool& leaving, std::function<void()> leave) {
    if (leaving) return;
    // Set before the timer starts, so a second call during the wait adds no second exit. The
    // caller must clear it for the next life.
    leaving = true;
    TimeUtility::SetTimer(
        seconds, nullptr, nullptr, std::move(leave),
        [&bullet](const TimeUtility::Routine& routine) { bullet.AddTimer(routine); }, true);
}

}  // namespace Ovani::BulletKindParts
