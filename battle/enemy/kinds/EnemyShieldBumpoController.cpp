/*
 * Runs an enemy that carries a shield and turns away hits arriving within an angle of its front.
 * Awake hangs the shield on the joint that the template prepared, and OnDestroy takes it down
 * again. A guarded hit starts the guard clip, and that clip being current is itself the guard
 * state: movement is held by it, and the wait and move updates put their own clip back once it has
 * run out. The shield and guard flags go into the state digest.
 */
#include "battle/enemy/kinds/EnemyShieldBumpoController.h"

#include <fmt/format.h>

#include <cmath>
#include <numbers>

#include "battle/enemy/kinds/SimpleKindBody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani::Battle {

namespace Body = SimpleKindBody;

namespace {
// The shield: a thin plate with no collider of its own (the bumpo's body takes the hits).
Engine::SceneObject* BuildShield(Engine::Scene& scene) { return scene.CreateObject("Shield"); }
}  // namespace

EnemyShieldBumpoController::Clips::Clips()
    : anim_appear(Body::MotionHash(kModel, "appear")),
      anim_damage(Body::MotionHash(kModel, "damage")),
      anim_dead(Body::MotionHash(kModel, "dead")),
      anim_move(Body::MotionHash(kModel, "move")),
      anim_wait(Body::MotionHash(kModel, "wait")),
      anim_attack(Body::MotionHash(kModel, "attack")),
      anim_guard(Body::MotionHash(kModel, "guard")) {}

const EnemyShieldBumpoController::Clips& EnemyShieldBumpoController::clips() {
    // Made on the first call and shared by all instances, so the name hashes are worked out once.
    static const Clips kClips;
    return kClips;
}

Engine::SceneObject* EnemyShieldBumpoController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = Body::Build(
        scene, "EnemyShieldBumpo", kModel,
        {Body::kAppear, Body::kDamage, Body::kDead, Body::kMove, Body::kWait, Body::kAttack, Body::kGuard});
    Engine::SceneObject* joint = scene.CreateObject("Joint_Shield");
    joint->SetParent(o, false);
    joint->transform()->set_localPosition(Engine::Vector3(0.0f, 0.8f, 0.4f));
    auto* kind = Body::AddKind<EnemyShieldBumpoController>(o);
    kind->parentJointOfShield = joint->transform();
    // The template stores the maker, not a shield; Awake calls it to give the instance its own.
    kind->shieldTemplate = &BuildShield;
    return o;
}

void EnemyShieldBumpoController::Awake() {
    EnemyBaseController::Awake();
    // Without a maker or a joint the enemy goes on with no shield and the Shield flag stays unset.
    if (!shieldTemplate || !parentJointOfShield || !sceneObject()) return;
    Engine::SceneObject* shield = shieldTemplate(*sceneObject()->scene());
    if (!shield) return;
    shield->SetParent(parentJointOfShield->sceneObject(), false);
    // The pose is local to the joint, so the shield follows it from here on.
    shield->transform()->set_localPosition(shieldOffset);
    shield->transform()->set_localRotation(Engine::Quaternion::identity());
    shieldObject = shield;
    shieldFlags.Set(EnemyShieldBumpoFlag::Shield);
}

void EnemyShieldBumpoController::OnDestroy() {
    if (shieldObject) {
        // Torn down with the enemy, the shield is going with it and cannot leave its tree (the
        // call would only be refused and warn); taken off alone, the enemy lets it go first.
        const bool goingWithEnemy = sceneObject() && sceneObject()->isDestroying() && shieldObject->IsChildOf(sceneObject());
        if (!goingWithEnemy) shieldObject->SetParent(nullptr, true);
        Engine::Destroy(shieldObject.get());
        // Cleared so that a repeated call finds no shield to let go of.
        shieldObject = nullptr;
    }
    shieldFlags.Clear(EnemyShieldBumpoFlag::Shield);
    EnemyBaseController::OnDestroy();
}

bool EnemyShieldBumpoController::IsDefenceable(Engine::Vector3& contactNormal, bool isDirectionForceHit) {
    // A forced directional hit gets past the guard from any side, and a dead body guards nothing.
    if (isDirectionForceHit || IsState(ObjectState::Dead)) return false;
    // The cosine falls as the angle grows, so a dot product at or above the limit means the normal
    // lies within the angle on either side of forward. With 60 degrees the limit is 0.5: a normal
    // 45 degrees off gives about 0.71 and is guarded, one at 90 gives 0 and is not.
    // `contactNormal` is used as it comes and must have unit length for this to hold.
    const float limit = std::cos(defenceAngleInDegree * std::numbers::pi_v<float> / 180.0f);
    return Engine::Vector3::Dot(contactNormal, forward().normalized()) >= limit;
}

void EnemyShieldBumpoController::OnDamageGuard() {
    EnemyBaseController::OnDamageGuard();
    // The flag outlasts the guard clip; InitAppear clears it.
    shieldFlags.Set(EnemyShieldBumpoFlag::Guarded);
    Body::Play(*this, clips().anim_guard);
}

bool EnemyShieldBumpoController::IsGuardFinished() const {
    // Both halves are needed: a guard still playing is not finished, and another clip that has
    // stopped must not be mistaken for one.
    return !Body::IsPlaying(*this) && Body::CurrentHash(*this) == clips().anim_guard;
}

void EnemyShieldBumpoController::UpdateMoveParam() {
    // The guard holds it where it stands.
    if (Body::CurrentHash(*this) == clips().anim_guard) return;
    EnemyBaseController::UpdateMoveParam();
}

void EnemyShieldBumpoController::InitWait() {
    // Calls CharacterBaseController directly, passing over EnemyBaseController, while UpdateWait
    // does go through the latter.
    CharacterBaseController::InitWait();
    Body::Play(*this, clips().anim_wait, blendTime);
}

void EnemyShieldBumpoController::UpdateWait(float deltaTime) {
    EnemyBaseController::UpdateWait(deltaTime);
    // Checked after the base update: if that has already started another clip, the guard is no
    // longer current and the new clip is left alone.
    if (IsGuardFinished()) Body::Play(*this, clips().anim_wait, blendTime);
}

void EnemyShieldBumpoController::InitMove() {
    CharacterBaseController::InitMove();
    Body::Play(*this, clips().anim_move);
}

void EnemyShieldBumpoController::UpdateMove(float deltaTime) {
    EnemyBaseController::UpdateMove(deltaTime);
    // Returns to the move clip without a blend, as InitMove starts it.
    if (IsGuardFinished()) Body::Play(*this, clips().anim_move);
}

void EnemyShieldBumpoController::InitAppear() {
    EnemyBaseController::InitAppear();
    shieldFlags.Clear(EnemyShieldBumpoFlag::Guarded);
    Body::Play(*this, clips().anim_appear);
}

void EnemyShieldBumpoController::InitDamage() {
    EnemyBaseController::InitDamage();
    // The state is read again after the base call, so that the damage clip does not cover the clip
    // of a state entered meanwhile.
    if (IsState(ObjectState::Damage)) Body::Play(*this, clips().anim_damage, blendTime);
}

void EnemyShieldBumpoController::InitDead() {
    EnemyBaseController::InitDead();
    Body::Play(*this, clips().anim_dead, blendTime);
}

void EnemyShieldBumpoController::InitTurnAttack() {
    // Set before the base call, so that the base starts the attack with this time already in
    // place.
    turnAttackTime = DeckHpAttackTime;
    EnemyBaseController::InitTurnAttack();
    Body::Play(*this, clips().anim_attack);
}

std::string EnemyShieldBumpoController::DigestState() const {
    // The raw flag value is written, so a guarded hit alters the digest even after its clip is
    // over.
    return EnemyBaseController::DigestState() + fmt::format("|shield{}", shieldFlags.value);
}

}  // namespace Ovani::Battle
