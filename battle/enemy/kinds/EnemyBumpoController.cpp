/*
 * Plays a bumpo's motions as its states change and gives it an idle built from two wait motions.
 * The state methods take their hashes from the virtual clips(), so the rare bumpo reuses them with
 * its own model. MakeIdle builds the idle sequencer in Start and again in SetInterruptedData;
 * InitWait restarts it, and OnDestroy drops it together with its flag.
 */
#include "battle/enemy/kinds/EnemyBumpoController.h"

#include <fmt/format.h>

#include "battle/enemy/TwoMotionSequencer.h"
#include "battle/enemy/kinds/SimpleKindBody.h"

namespace Ovani::Battle {

namespace Body = SimpleKindBody;

EnemyBumpoController::Clips::Clips(const std::string& model)
    : anim_appear(Body::MotionHash(model, "appear")),
      anim_damage(Body::MotionHash(model, "damage")),
      anim_dead(Body::MotionHash(model, "dead")),
      anim_move(Body::MotionHash(model, "move")),
      anim_wait(Body::MotionHash(model, "wait")),
      anim_wait02(Body::MotionHash(model, "wait02")),
      anim_attack(Body::MotionHash(model, "attack")) {}

// Builds the body without a controller, so that each kind's BuildTemplate can add its own.
Engine::SceneObject* EnemyBumpoController::BuildBody(Engine::Scene& scene, const char* name, const char* model) {
    return Body::Build(scene, name, model,
                       {Body::kAppear, Body::kDamage, Body::kDead, Body::kMove, Body::kWait, Body::kWait02, Body::kAttack});
}

Engine::SceneObject* EnemyBumpoController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = BuildBody(scene, "EnemyBumpo", kModel);
    Body::AddKind<EnemyBumpoController>(o);
    return o;
}

const EnemyBumpoController::Clips& EnemyBumpoController::clips() const {
    static const Clips kClips(kModel);
    return kClips;
}

// Replaces an earlier sequencer if there is one. The flag is part of DigestState, so it has to
// change together with the sequencer, here and in OnDestroy.
void EnemyBumpoController::MakeIdle() {
    const Clips& c = clips();
    WaitMotionSequencer = TwoMotionSequencer::Make(this, c.anim_wait, c.anim_wait02, ObjectState::Wait, 0);
    bumpoFlags.Set(EnemyBumpoFlag::TwoMotionIdle);
}

void EnemyBumpoController::Start() {
    EnemyBaseController::Start();
    MakeIdle();
}

void EnemyBumpoController::SetInterruptedData() {
    EnemyBaseController::SetInterruptedData();
    MakeIdle();
}

void EnemyBumpoController::OnDestroy() {
    EnemyBaseController::OnDestroy();
    WaitMotionSequencer.reset();
    bumpoFlags.Clear(EnemyBumpoFlag::TwoMotionIdle);
}

void EnemyBumpoController::InitWait() {
    CharacterBaseController::InitWait();
    // Before its first frame it has no idle yet; that frame makes one, which starts counting.
    if (WaitMotionSequencer) {
        WaitMotionSequencer->Reset(true);
    } else {
        Body::Play(*this, clips().anim_wait);
    }
}

void EnemyBumpoController::InitMove() {
    // Goes straight to the CharacterBaseController step, as InitWait does, so an
    // EnemyBaseController version of it would not run for a bumpo.
    CharacterBaseController::InitMove();
    Body::Play(*this, clips().anim_move);
}

void EnemyBumpoController::InitAppear() {
    EnemyBaseController::InitAppear();
    Body::Play(*this, clips().anim_appear);
}

void EnemyBumpoController::InitDamage() {
    EnemyBaseController::InitDamage();
    // A hit that took its last life has sent it into Dead, which plays its own motion.
    if (IsState(ObjectState::Damage)) Body::Play(*this, clips().anim_damage, blendTime);
}

void EnemyBumpoController::InitDead() {
    EnemyBaseController::InitDead();
    Body::Play(*this, clips().anim_dead, blendTime);
}

void EnemyBumpoController::InitTurnAttack() {
    // A deck-HP attack gets 1.5 as its turn time, other turns 1.0. The value is set before the
    // base step, so that step already sees it.
    turnAttackTime = IsDeckHPAttack() ? 1.5f : 1.0f;
    EnemyBaseController::InitTurnAttack();
    if (IsDeckHPAttack()) Body::Play(*this, clips().anim_attack);
}

std::string EnemyBumpoController::DigestState() const {
    return EnemyBaseController::DigestState() + fmt::format("|bumpo{}", bumpoFlags.value);
}

// --- the rare bumpo

Engine::SceneObject* EnemyRarebumpoController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = BuildBody(scene, "EnemyRarebumpo", kModel);
    Body::AddKind<EnemyRarebumpoController>(o);
    return o;
}

// kModel here is the rare bumpo's own constant, which hides the base's, and the static is separate
// from the base's, so the two kinds do not share hashes.
const EnemyBumpoController::Clips& EnemyRarebumpoController::clips() const {
    static const Clips kClips(kModel);
    return kClips;
}

void EnemyRarebumpoController::PlayEscapeSound() {
    PlayOneShotScreenPosition(se_enemy_rarebumpo_escape, GetScreenPosition(), 1.0f);
}

void EnemyRarebumpoController::StartEventEscape(const Engine::Vector3& targetPositionWS, float moveTimeInSec) {
    PlayEscapeSound();
    EnemyBumpoController::StartEventEscape(targetPositionWS, moveTimeInSec);
}

}  // namespace Ovani::Battle
