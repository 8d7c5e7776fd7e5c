/*
 * Plays whichever clips the template sets, addressing them by name hash. BuildTemplate fills the
 * clip fields, Init turns them into hashes, and the state entries (InitWait, InitMove and the
 * rest) call their base first and then play the matching hash. A hash of 0 stands for an unset
 * clip and plays nothing. The Initialized flag keeps Start and Appear from hashing twice,
 * whichever comes first.
 */
#include "battle/enemy/kinds/EnemySimpleAnimatedController.h"

#include <fmt/format.h>

#include "battle/enemy/TwoMotionSequencer.h"
#include "battle/enemy/kinds/SimpleKindBody.h"
#include "engine/anim/SimpleAnimator.h"

namespace Ovani::Battle {

namespace Body = SimpleKindBody;

Engine::SceneObject* EnemySimpleAnimatedController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = Body::Build(scene, "EnemySimpleAnimated", kModel,
                                         {Body::kAppear, Body::kDamage, Body::kDead, Body::kMove, Body::kWait,
                                          Body::kWait02, Body::kSkill, Body::kAttack, Body::kStrongAttack});
    auto* kind = Body::AddKind<EnemySimpleAnimatedController>(o);
    // The model's clips in the animator's order (after the base's three): appear, damage, dead,
    // move, the two waits, skill, attack, strong attack.
    const auto& all = o->GetComponent<Engine::SimpleAnimator>()->clipList;
    // Takes the last nine clips, so the count and the indexes below must follow the list given to
    // Build. With three base clips the animator holds twelve, and clips[0] is its fourth. A clip
    // added to that list needs the 9 and the indexes changed too.
    const std::vector<Clip> clips(all.end() - 9, all.end());
    kind->appearClip = clips[0];
    kind->damageClip = clips[1];
    kind->deadClip = clips[2];
    kind->moveClip = clips[3];
    kind->waitClips = {clips[4], clips[5]};
    kind->skillClip = clips[6];
    kind->attackClip = clips[7];
    kind->strongAttackClip = clips[8];
    return o;
}

void EnemySimpleAnimatedController::Init() {
    const auto hash = [](const Clip& clip) { return clip ? Engine::SimpleAnimator::StringToHash(clip->name()) : 0; };
    nameAppear = hash(appearClip);
    nameDamage = hash(damageClip);
    nameDead = hash(deadClip);
    nameMove = hash(moveClip);
    nameSkill = hash(skillClip);
    nameAttack = hash(attackClip);
    nameStrongAttack = hash(strongAttackClip);
    // Init can run more than once, as SetInterruptedData calls it without checking the flag;
    // without this clear the waits would be listed twice. An unset wait clip still takes a place
    // here, with hash 0.
    nameWaits.clear();
    for (const Clip& clip : waitClips) nameWaits.push_back(hash(clip));
    WaitMotionSequencer.reset();
    // A single wait gets no sequencer, and InitWait plays it directly.
    if (nameWaits.size() > 1) {
        WaitMotionSequencer = TwoMotionSequencer::Make(this, nameWaits[0], nameWaits[1], ObjectState::Wait, 0);
    }
}

void EnemySimpleAnimatedController::InitOnce() {
    if (animatedFlags.IsInitialized()) return;
    Init();
    animatedFlags.Set(EnemySimpleAnimatedFlag::Initialized);
}

void EnemySimpleAnimatedController::Awake() {
    EnemyBaseController::Awake();
    // Clearing the flag makes the next Start or Appear hash the clips again.
    animatedFlags.Clear(EnemySimpleAnimatedFlag::Initialized);
}

void EnemySimpleAnimatedController::Start() {
    EnemyBaseController::Start();
    InitOnce();
}

void EnemySimpleAnimatedController::Appear() {
    // Hashed ahead of the base's Appear, so that nameAppear is ready by the time InitAppear plays
    // it.
    InitOnce();
    EnemyBaseController::Appear();
}

void EnemySimpleAnimatedController::SetInterruptedData() {
    EnemyBaseController::SetInterruptedData();
    Init();
    // Marks the hashes as done, so a Start that follows the resume does not rebuild the sequencer.
    animatedFlags.Set(EnemySimpleAnimatedFlag::Initialized);
}

void EnemySimpleAnimatedController::OnDestroy() {
    EnemyBaseController::OnDestroy();
    WaitMotionSequencer.reset();
}

void EnemySimpleAnimatedController::PlaySimpleAnimationHashIfHas(int32_t hashName) {
    if (hashName != 0) Body::Play(*this, hashName);
}

void EnemySimpleAnimatedController::InitWait() {
    CharacterBaseController::InitWait();
    if (nameWaits.empty()) return;
    if (WaitMotionSequencer) {
        WaitMotionSequencer->Reset(true);
    } else {
        PlaySimpleAnimationHashIfHas(nameWaits[0]);
    }
}

void EnemySimpleAnimatedController::InitAppear() {
    EnemyBaseController::InitAppear();
    PlaySimpleAnimationHashIfHas(nameAppear);
}

void EnemySimpleAnimatedController::InitMove() {
    CharacterBaseController::InitMove();
    PlaySimpleAnimationHashIfHas(nameMove);
}

void EnemySimpleAnimatedController::InitDamage() {
    EnemyBaseController::InitDamage();
    // The state is tested again after the base call, so the damage clip does not play over a state
    // that call may have entered.
    if (IsState(ObjectState::Damage)) PlaySimpleAnimationHashIfHas(nameDamage);
}

void EnemySimpleAnimatedController::InitDead() {
    EnemyBaseController::InitDead();
    PlaySimpleAnimationHashIfHas(nameDead);
}

void EnemySimpleAnimatedController::InitTurnAttack() {
    EnemyBaseController::InitTurnAttack();
    // A missing attack clip falls through to the skill clip. A strong deck attack with
    // nameStrongAttack at 0 plays nameSkill, not nameAttack.
    const int32_t attack = IsDeckHPAttack() ? (IsStrongAttack() ? nameStrongAttack : nameAttack) : 0;
    PlaySimpleAnimationHashIfHas(attack != 0 ? attack : nameSkill);
}

std::string EnemySimpleAnimatedController::DigestState() const {
    return EnemyBaseController::DigestState() + fmt::format("|animated{}", animatedFlags.value);
}

}  // namespace Ovani::Battle
