/*
 * Drives the bubble's motions from its state changes: a state's entry runs a base class step first
 * and then starts the matching clip. The clip hashes are computed once and shared with the small
 * boss egg, which has the same model. While it moves, the animator's time decides when the
 * movement sound plays.
 */
#include "battle/enemy/kinds/EnemyBubbleController.h"

#include "battle/enemy/kinds/SimpleKindBody.h"
#include "engine/anim/SimpleAnimator.h"

namespace Ovani::Battle {

namespace Body = SimpleKindBody;

EnemyBubbleController::Clips::Clips()
    : anim_appear(Body::MotionHash(kModel, "appear")),
      anim_damage(Body::MotionHash(kModel, "damage")),
      anim_dead(Body::MotionHash(kModel, "dead")),
      anim_move(Body::MotionHash(kModel, "move")),
      anim_wait(Body::MotionHash(kModel, "wait")),
      anim_attack(Body::MotionHash(kModel, "attack")) {}

const EnemyBubbleController::Clips& EnemyBubbleController::clips() {
    static const Clips kClips;
    return kClips;
}

// Builds the same body for both kinds; Kind decides just which controller is added to it.
template <class Kind>
Engine::SceneObject* EnemyBubbleController::BuildKind(Engine::Scene& scene, const char* name) {
    Engine::SceneObject* o = Body::Build(scene, name, kModel,
                                         {Body::kAppear, Body::kDamage, Body::kDead, Body::kMove, Body::kWait, Body::kAttack});
    Body::AddKind<Kind>(o);
    return o;
}

Engine::SceneObject* EnemyBubbleController::BuildTemplate(Engine::Scene& scene) {
    return BuildKind<EnemyBubbleController>(scene, "EnemyBubble");
}

Engine::SceneObject* EnemyBosseggSController::BuildTemplate(Engine::Scene& scene) {
    return BuildKind<EnemyBosseggSController>(scene, "EnemyBosseggS");
}

void EnemyBubbleController::InitWait() {
    CharacterBaseController::InitWait();
    Body::Play(*this, clips().anim_wait, blendTime);
}

void EnemyBubbleController::InitMove() {
    CharacterBaseController::InitMove();
    Body::Play(*this, clips().anim_move);
}

void EnemyBubbleController::UpdateMove(float deltaTime) {
    EnemyBaseController::UpdateMove(deltaTime);
    const Engine::SimpleAnimator* animator = simpleAnimator();
    if (!animator) return;
    const float t = animator->CurrentTime(0);
    // The flag gives one sound per loop: at 0.46 it plays and sets the flag, at 0.9 the flag holds
    // it back, and at 0.02 of the next loop the flag is cleared. Without it the sound would start
    // again on every frame past moveSEFrame.
    if (t > moveSEFrame && !IsSEPlayStart) {
        PlayOneShotPan(se_enemy_bossegg_s_move, 1.0f);
        IsSEPlayStart = true;
        ++moveSECount;
    }
    if (t < 0.05f) IsSEPlayStart = false;
}

void EnemyBubbleController::InitAppear() {
    EnemyBaseController::InitAppear();
    Body::Play(*this, clips().anim_appear);
}

void EnemyBubbleController::InitDamage() {
    EnemyBaseController::InitDamage();
    // The base step may have moved it on to another state, such as Dead, whose motion the damage
    // motion must not replace.
    if (IsState(ObjectState::Damage)) Body::Play(*this, clips().anim_damage, blendTime);
}

void EnemyBubbleController::InitDead() {
    EnemyBaseController::InitDead();
    Body::Play(*this, clips().anim_dead, blendTime);
}

void EnemyBubbleController::InitTurnAttack() {
    // Set before the base step, so that step already sees the two seconds.
    turnAttackTime = 2.0f;
    EnemyBaseController::InitTurnAttack();
    if (IsDeckHPAttack()) Body::Play(*this, clips().anim_attack);
}

}  // namespace Ovani::Battle
