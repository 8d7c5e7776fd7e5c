/*
 * Turns an enemy's self-explosion into a sphere that strikes for a limited time. InitAppear sizes
 * it from the bullet parameter, the first UpdateAppear starts the attack, and UpdateAttack ends it
 * when the timer finishes. Contacts arriving meanwhile go through EnemyDamage, which sends damage
 * from the turn player's client only.
 */
#include "battle/actuator/BulletEnemyBombSelfExplosionCollisionController.h"

#include "battle/actuator/BulletKindSupport.h"
#include "battle/field/EnemyDamageRules.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/ports/EnemyPorts.h"
#include "net/ports/StagePorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani {

using Self = BulletEnemyBombSelfExplosionCollisionController;

Engine::SceneObject* Self::BuildTemplate(Engine::Scene& scene) {
    // A solid sphere: its contacts with the enemies are the blast's hits.
    Engine::SceneObject* o = BulletKindSupport::TemplateObject(scene, "BulletEnemyBombSelfExplosionCollision", true, 0.5f);
    o->AddComponent<Self>();
    return o;
}

void Self::Initialize() {
    BulletBaseController::Initialize();
    scale = 1.0f;
    hitsSent = 0;
    timer = Framework::Utility::TimeController(effectTime, false, 0.0f);
}

// The pointer is cleared even when there is no scene object or effect manager, so Release and
// OnDestroy can both call this and only the first finds an effect.
void Self::ReleaseEffect() {
    if (!effect) return;
    if (auto* effects = sceneObject() ? sceneObject()->world().FindOptional<Network::Ports::IEffectManager>() : nullptr) {
        effects->Destroy(effect, true, false);
    }
    effect = nullptr;
}

void Self::OnDestroy() {
    // Done before the base call, because finding the effect manager goes through the scene object.
    ReleaseEffect();
    BulletBaseController::OnDestroy();
}

void Self::Release() {
    BulletBaseController::Release();
    ReleaseEffect();
}

void Self::InitAppear() {
    BulletBaseController::InitAppear();
    // Without a parameter the scale is 1 and the attribute keeps its earlier value; a Scale of 3
    // makes the sphere three times as wide.
    scale = BulletParameter ? BulletParameter->Scale : 1.0f;
    transform()->set_localScale(Engine::Vector3(scale, scale, scale));
    if (BulletParameter) attributeID = static_cast<AttributeID>(BulletParameter->Attribute);
    SetFadeFlag(false);
}

void Self::UpdateAppear(float deltaTime) {
    BulletBaseController::UpdateAppear(deltaTime);
    // No appearance of its own: the blast strikes at once.
    Attack();
}

void Self::InitAttack() {
    BulletBaseController::InitAttack();
    // Started afresh so that effectTime counts from the strike and not from Initialize.
    timer = Framework::Utility::TimeController(effectTime, false, 0.0f);
    // An effect still held is played again instead of creating a second one. Without a manager the
    // blast strikes unseen, with its sound and timing unchanged.
    if (!effect) {
        if (auto* effects = sceneObject()->world().FindOptional<Network::Ports::IEffectManager>()) {
            effect = effects->CreateWithParent(kBlastEffect, this, Engine::Vector3(), Engine::Vector3(), Engine::Vector3::one(),
                                               "TransparentFX");
        }
    }
    if (effect) effect->Play();
    PlayOneShot(kBlastSound);
}

void Self::UpdateAttack(float deltaTime) {
    BulletBaseController::UpdateAttack(deltaTime);
    timer.Update(deltaTime);
    if (timer.IsFinish()) DisAppear();
}

void Self::CollideBulletToEnemy(ObjectBaseController* /*bullet*/, ObjectBaseController* enemy,
                                const Engine::Vector3& /*contactPoint*/, const Engine::Vector3& /*contactNormal*/,
                                const Collision& collision) {
    if (!enemy) return;
    EnemyDamage(*enemy, false, collision);
}

void Self::EnemyDamage(ObjectBaseController& enemy, bool isAddBulletCount, const Collision& collision) {
    // Judged once, by the turn player's client; the others take the damage from its event.
    AppNetworkManager& room = AppNetworkManager::Of(sceneObject()->world());
    auto* target = dynamic_cast<Network::Ports::IEnemy*>(&enemy);
    if (!target || !room.IsMyTurn()) return;
    // Must come before the check below, which reads isHit after this call. An enemy not hit,
    // invincible or dead gets no damage event.
    HitEnemy(&enemy, collision);
    if (!enemy.isHit || enemy.Isinvincible() || enemy.IsState(ObjectState::Dead)) return;
    const Network::Ports::IEnemy::DamageChangeRate change = target->damageChangeRate();
    const int32_t damage = EnemyDamageRules::DamageChange{change.enabled, change.rate}.Apply(TotalAttackPower());
    // The blast never strikes critically; its hit is recorded for the abilities all the same.
    room.EnemyDamage(enemy, damage, false, Engine::Vector3(), static_cast<int32_t>(attributeID), isAddBulletCount, 0, true, true,
                     RegisterEnemyHit(false, enemy));
    // Counts only damage sent to the room; contacts turned away by the checks above are left out.
    ++hitsSent;
}

}  // namespace Ovani
