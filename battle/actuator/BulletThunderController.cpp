/*
 * Carries a bolt through hiding, waiting, striking and removal. Awake and Initialize leave it
 * hidden with its collider off; Appear sets its power and starts both timers. UpdateAppear runs
 * the delay and then calls Attack, InitAttack switches the collider and effect on, and
 * UpdateAttack calls DisAppear when the strike's time is over. UpdateDisAppear finally hands the
 * bolt to BulletManager for removal.
 */
#include "battle/actuator/BulletThunderController.h"

#include <cmath>
#include <limits>

#include "battle/actuator/BulletManager.h"
#include "battle/player/EffectItemController.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani {

Engine::SceneObject* BulletThunderController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = scene.CreateObject("BulletThunder");
    o->set_tag("Bullet");
    o->set_layer(static_cast<int>(LayerID::Bullet));
    o->AddComponent<Engine::Rigidbody>()->isKinematic = true;
    // The bolt: a column over the enemy it falls on.
    auto* capsule = o->AddComponent<Engine::CapsuleCollider>();
    capsule->radius = 0.5f;
    capsule->height = 4.0f;
    Engine::SceneObject* effect = scene.CreateObject("ThunderEffect");
    effect->transform()->SetParent(o->transform(), false);
    auto* bolt = o->AddComponent<BulletThunderController>();
    bolt->rootTransform = o->transform();
    bolt->rootParticleSystem = effect;
    return o;
}

Engine::CapsuleCollider* BulletThunderController::BoltCollider() const {
    return sceneObject() ? sceneObject()->GetComponent<Engine::CapsuleCollider>() : nullptr;
}

void BulletThunderController::Awake() {
    BulletBaseController::Awake();
    speed = Engine::Vector3();
    // Added only when missing, so an effect that already has the component does not get a second
    // one.
    if (Engine::SceneObject* effect = rootParticleSystem.get(); effect && !effect->GetComponent<Battle::EffectItemController>()) {
        effect->AddComponent<Battle::EffectItemController>();
    }
    Hide();
}

void BulletThunderController::Initialize() {
    BulletBaseController::Initialize();
    // Taken again from the pool after a strike: hidden and harmless until it strikes again.
    Hide();
}

// Effect and collider go off together, so an unseen bolt cannot hit; either may be absent.
void BulletThunderController::Hide() {
    DisableEffect();
    if (Engine::CapsuleCollider* bolt = BoltCollider()) bolt->set_enabled(false);
}

void BulletThunderController::DisableEffect() {
    if (Engine::SceneObject* effect = rootParticleSystem.get()) effect->SetActive(false);
}

// Reads delayTime as it is now, so the delay has to be set before Appear; a later change does not
// reach the running timer. With a delay of 0.3 s the bolt strikes at about 0.3 s and ends at about
// 2.3 s.
void BulletThunderController::Setup(float attackTime) {
    isFinish = false;
    attackTimeController = Framework::Utility::TimeController(attackTime, false, 0.0f);
    delayTimeController = Framework::Utility::TimeController(delayTime, false, 0.0f);
}

void BulletThunderController::Appear() {
    BulletBaseController::Appear();
    // Set after the base call, so the power applied there cannot replace it.
    attackPower = kBoltPower;
    Setup(kAttackTime);
}

void BulletThunderController::UpdateAppear(float deltaTime) {
    BulletBaseController::UpdateAppear(deltaTime);
    delayTimeController.Update(deltaTime);
    if (delayTimeController.IsFinished()) Attack();
}

void BulletThunderController::Attack() {
    BulletBaseController::Attack();
    if (Engine::SceneObject* effect = rootParticleSystem.get()) effect->SetActive(true);
}

void BulletThunderController::InitAttack() {
    if (Engine::CapsuleCollider* bolt = BoltCollider()) bolt->set_enabled(true);
    // A step up the smallest float makes the physics see the collider where it now stands.
    Engine::Transform* t = transform();
    Engine::Vector3 local = t->localPosition();
    // The step is far too small to see: from a height of 1 it is about 0.0000001. It follows the
    // enabling above, so the move happens with the collider already on.
    local.y = std::nextafter(local.y, std::numeric_limits<float>::infinity());
    t->set_localPosition(local);
    if (Engine::SceneObject* effect = rootParticleSystem.get()) effect->SetActive(true);
    BulletBaseController::InitAttack();
}

void BulletThunderController::UpdateAttack(float deltaTime) {
    BulletBaseController::UpdateAttack(deltaTime);
    attackTimeController.Update(deltaTime);
    if (attackTimeController.IsFinished()) DisAppear();
}

void BulletThunderController::UpdateDisAppear(float deltaTime) {
    BulletBaseController::UpdateDisAppear(deltaTime);
    // Keeps the removal to a single request however many frames this state lasts.
    if (isRemove) return;
    if (BulletManager* manager = BulletManager::Of(sceneObject()->world())) manager->Remove(*this);
    isRemove = true;
}

}  // namespace Ovani
