#include "battle/enemy/kinds/EnemyDarumaController.h"

#include "battle/enemy/kinds/EnemyClipTemplate.h"
#include "battle/field/ObjectManager.h"
#include "engine/anim/SimpleAnimator.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "battle/field/InterruptedRecordsJson.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

namespace {

int32_t Hash(const char* name) { return Engine::SimpleAnimator::StringToHash(name); }

}  // namespace

const int32_t EnemyDarumaController::anim_damage = Hash("anm_enm001000601_damage");
const int32_t EnemyDarumaController::anim_dead = Hash("anm_enm001000601_dead");
const int32_t EnemyDarumaController::anim_wait = Hash("anm_enm001000601_wait");
const int32_t EnemyDarumaController::anim_wait_ground = Hash("anm_enm001000601_wait_ground");
const int32_t EnemyDarumaController::anim_skill = Hash("anm_enm001000601_skill");
const int32_t EnemyDarumaController::anim_hpAttack = Hash("anm_enm001000601_attack");
const int32_t EnemyDarumaController::anim_hpAttack02 = Hash("anm_enm001000601_attack_02");

const int32_t EnemyDarumaBodyController::anim_dead01 = Hash("anm_enm001000602_dead");
const int32_t EnemyDarumaBodyController::anim_dead02 = Hash("anm_enm001000603_dead");
const int32_t EnemyDarumaBodyController::anim_wait01 = Hash("anm_enm001000602_wait");
const int32_t EnemyDarumaBodyController::anim_wait02 = Hash("anm_enm001000603_wait");
const int32_t EnemyDarumaBodyController::anim_skill01 = Hash("anm_enm001000602_skill");
const int32_t EnemyDarumaBodyController::anim_skill02 = Hash("anm_enm001000603_skill");

Engine::SceneObject* EnemyDarumaController::BuildTemplate(Engine::Scene& scene) {
    auto* o = EnemyKindTemplates::Build<EnemyDarumaController>(
        scene, "EnemyDaruma",
        {{"anm_enm001000601_wait", 1.0f, true}, {"anm_enm001000601_wait_ground", 1.0f, true}, {"anm_enm001000601_damage", 0.5f},
         {"anm_enm001000601_dead", 0.5f}, {"anm_enm001000601_skill", 1.0f}, {"anm_enm001000601_attack", 1.0f},
         {"anm_enm001000601_attack_02", 1.2f}},
        Engine::Vector3(1.0f, 1.0f, 1.0f));
    o->GetComponent<EnemyDarumaController>()->childOffsetPosition = Engine::Vector3(0.0f, 1.0f, 0.0f);
    return o;
}

namespace {

std::vector<EnemyKindTemplates::Clip> BodyClips(const char* model) {
    const std::string m = std::string("anm_") + model;
    return {{m + "_wait", 1.0f, true}, {m + "_damage", 0.5f}, {m + "_dead", 0.5f}, {m + "_skill", 1.0f}};
}

}  // namespace

Engine::SceneObject* EnemyDarumaBodyController::BuildTemplate(Engine::Scene& scene) {
    return EnemyKindTemplates::Build<EnemyDarumaBodyController>(scene, "EnemyDarumaBody", BodyClips("enm001000602"),
                                                                Engine::Vector3(1.0f, 1.0f, 1.0f));
}

Engine::SceneObject* EnemyDarumaBodyController::BuildTemplate2(Engine::Scene& scene) {
    auto* o = EnemyKindTemplates::Build<EnemyDarumaBodyController>(scene, "EnemyDarumaBody2", BodyClips("enm001000603"),
                                                                   Engine::Vector3(1.0f, 1.0f, 1.0f));
    o->GetComponent<EnemyDarumaBodyController>()->enemyVariation = EnemyVariation::enem011000603;
    return o;
}

// The boss stacks' body wears the first look.
Engine::SceneObject* BossDarumaBodyController::BuildTemplate(Engine::Scene& scene) {
    return EnemyKindTemplates::Build<BossDarumaBodyController>(scene, "BossDarumaBody", BodyClips("enm001000602"),
                                                               Engine::Vector3(1.0f, 1.0f, 1.0f));
}

// ----- the head

void EnemyDarumaController::PlayWaitMotion() {
    Engine::SimpleAnimator* animator = simpleAnimator();
    if (!animator) return;
    if (!Bodies().empty()) {
        if (animator->IsExist(anim_wait)) animator->Play(0, anim_wait, blendTime);
    } else if (animator->IsExist(anim_wait_ground)) {
        animator->Play(0, anim_wait_ground, 0.0f);
    }
}

void EnemyDarumaController::InitWait() {
    EnemyDarumaHeadBaseController::InitWait();
    PlayWaitMotion();
}

void EnemyDarumaController::InitDamage() {
    EnemyDarumaHeadBaseController::InitDamage();
    PlayAnimation(anim_damage);
}

void EnemyDarumaController::InitDead() {
    EnemyDarumaHeadBaseController::InitDead();
    PlayAnimation(anim_dead);
}

void EnemyDarumaController::UpdateDead(float deltaTime) {
    EnemyDarumaHeadBaseController::UpdateDead(deltaTime);
    // Its dead time over, the head starts to disappear, without waiting for its vanish to end.
    if (IsState(ObjectState::Dead) && deadTimer >= DeadTime) Disappear(false);
}

void EnemyDarumaController::Disappear(bool afterRemove) {
    // Already disappearing, it leaves at the end of that one disappearance: a second call (the
    // end of its vanish, a group's move) would start that second again. Taken off for good by a
    // group (marked gone first), it leaves at once as any enemy does.
    if (IsState(ObjectState::DisAppear) && !IsEnemyFlags(EnemyFlags::DisAppeared)) return;
    EnemyDarumaHeadBaseController::Disappear(afterRemove);
}

void EnemyDarumaController::UpdateDisAppear(float deltaTime) {
    // Not the enemy base's: a head never waits off the field for a revive (its bodies, gone for
    // good at their own disappearance, could not come back with it). Its disappearance over, it
    // asks the room to destroy it whatever its flag says; the room's destroy takes it off every
    // client's enemy list at one place in the room's order, whichever client's clock (the host's
    // or the turn player's) ran out first. Until then each client holds it on its list, down.
    CharacterBaseController::UpdateDisAppear(deltaTime);
    appearTimer.Update(deltaTime);
    if (!appearTimer.finished || isRemove) return;
    isRemove = true;
    if (ObjectManager* registry = objectManager()) registry->Remove(this);
}

void EnemyDarumaController::InitTurnAttack() {
    EnemyDarumaHeadBaseController::InitTurnAttack();
    if (IsDeckHPAttack()) PlayAnimation(IsStrongAttack() ? anim_hpAttack02 : anim_hpAttack);
}

void EnemyDarumaController::Reappear() {
    EnemyDarumaHeadBaseController::Reappear();
    const std::vector<EnemyBaseController*> bodies = LiftBodiesForRestack();
    const Engine::Transform* last = bodies.empty() ? nullptr : bodies.back()->transformCache();
    entryChildRotation = bodies.empty() ? Engine::Vector3() : Engine::Vector3(0.0f, last ? -last->localEulerAngles().y : 0.0f, 0.0f);
}

void EnemyDarumaController::InitReappear() {
    PlayAnimation(anim_skill);
    ClearDarumaFlags(DarumaFlags::EntryReappear);
    reappearTime = 1.0f;
    EnemyDarumaHeadBaseController::InitReappear();
}

void EnemyDarumaController::UpdateReappear(float deltaTime) {
    EnemyDarumaHeadBaseController::UpdateReappear(deltaTime);
    if (IsEntryReappear() || !IsState(ObjectState::Reappear) || reappearTimer.Progress() < 0.45f) return;
    // Every client marks the restack's bodies as asked for at this point of its rise, so that the
    // heads agree once the restack is over; the turn player's client alone makes them, and the
    // others take them as its creations.
    SetDarumaFlags(DarumaFlags::EntryReappear);
    const IBattleDirector* director = GameManager();
    if (!director || !director->IsMyTurn()) return;
    size_t alive = 0;
    for (ObjectBaseController* child : ChildObjectArray()) {
        if (dynamic_cast<EnemyDarumaBodyController*>(child)) ++alive;
    }
    ObjectManager* registry = objectManager();
    if (!registry) return;
    // The dead bodies come back with the stack's own rows, from the place of the first missing one.
    for (int32_t j = 0; j < reappearCount && alive < childParamData.size(); ++j, ++alive) {
        const DarumaBodyCreateParam& entry = childParamData[alive];
        const Engine::Vector3 at = entryChildNextPosition + childOffsetPosition * static_cast<float>(reappearCount - 1 - j);
        registry->EntryChild(this, static_cast<ObjectID>(entry.objectId), ObjectTypeID::Enemy, at, entryChildRotation, 0,
                             Engine::JsonUtility::ToJson(entry.childParameter));
    }
}

std::string EnemyDarumaController::DigestState() const {
    return EnemyDarumaHeadBaseController::DigestState() + "f" + std::to_string(darumaFlags);
}

// ----- the bodies

int32_t EnemyDarumaBodyController::GetWaitAnimeNameHash(int32_t) const {
    return enemyVariation == EnemyVariation::enem011000602 ? anim_wait01 : anim_wait02;
}

int32_t EnemyDarumaBodyController::GetDeadAnimeNameHash(int32_t) const {
    return enemyVariation == EnemyVariation::enem011000602 ? anim_dead01 : anim_dead02;
}

void EnemyDarumaBodyController::InitWait() {
    EnemyDarumaBodyBaseController::InitWait();
    if (Engine::SimpleAnimator* animator = simpleAnimator(); animator && animator->IsExist(GetWaitAnimeNameHash(0))) {
        animator->Play(0, GetWaitAnimeNameHash(0), 0.0f);
    }
}

void EnemyDarumaBodyController::InitDead() {
    EnemyDarumaBodyBaseController::InitDead();
    PlayAnimation(GetDeadAnimeNameHash(0));
}

void EnemyDarumaBodyController::InitReappear() {
    reappearTime = 1.0f;
    EnemyDarumaBodyBaseController::InitReappear();
}

void EnemyDarumaBodyController::InitTurnAttack() {
    turnAttackTime = 2.0f;
    EnemyDarumaBodyBaseController::InitTurnAttack();
    PlayAnimation(enemyVariation == EnemyVariation::enem011000602 ? anim_skill01 : anim_skill02);
}

void EnemyDarumaBodyController::Attack() { CharacterBaseController::Attack(); }

void EnemyDarumaBodyController::InitAttack() {
    isRemove = false;
    isHit = false;
    EnemyDarumaBodyBaseController::InitAttack();
    // Attacking, it leaves the stack.
    if (EnemyDarumaHeadBaseController* head = Head()) head->RemoveBody(*this);
}

}  // namespace Ovani::Battle
