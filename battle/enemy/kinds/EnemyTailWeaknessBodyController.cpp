/*
 * Runs a boss built from two enemies, a body and a tail, that hold pointers to each other. The
 * body finds the tail among its children, moves it with a bone on every update and decides through
 * `isHit` when it may be struck. Damage flows the other way: the tail passes it to the body, which
 * also plays the reaction. The link must exist before either direction works, so both sides retry
 * it in their updates, and the body drops its side on death.
 */
#include "battle/enemy/kinds/EnemyTailWeaknessBodyController.h"

#include "battle/enemy/kinds/EnemyClipTemplate.h"
#include "engine/anim/SimpleAnimator.h"
#include "engine/core/Debug.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani::Battle {

namespace {

int32_t Hash(const char* name) { return Engine::SimpleAnimator::StringToHash(name); }
constexpr SoundID kChargeLoop = static_cast<SoundID>(50080);
constexpr SoundID kWeakPointExpand = static_cast<SoundID>(50076);
constexpr SoundID kCriticalHit = static_cast<SoundID>(50016);
constexpr SoundID kWeakPointHit = static_cast<SoundID>(50035);

}  // namespace

using Body = EnemyTailWeaknessBodyController;
using Tail = EnemyTailWeaknessTailController;

// Filled during static initialisation, so another file's static initialisers must not rely on
// these values. Each string must match a clip name built in Body::BuildTemplate(), because clips
// are looked up by hash.
const int32_t Body::Anim_appear = Hash("anm_enm001002601_appear");
const int32_t Body::Anim_damage = Hash("anm_enm001002601_damage");
const int32_t Body::Anim_dead = Hash("anm_enm001002601_dead");
const int32_t Body::Anim_deadFinish = Hash("anm_enm001002601_dead_finish");
const int32_t Body::Anim_move = Hash("anm_enm001002601_move");
const int32_t Body::Anim_wait = Hash("anm_enm001002601_wait");
const int32_t Body::Anim_hpAttack = Hash("anm_enm001002601_attack");
const int32_t Body::Anim_hpAttack2 = Hash("anm_enm001002601_attack_02");
const int32_t Body::Anim_turning = Hash("anm_enm001002601_turning");
const int32_t Body::Anim_weaknessDamage = Hash("anm_enm001002601_back_bigdamage");
const int32_t Body::Anim_active_start = Hash("anm_enm001002601_active01");
const int32_t Body::Anim_active_wait = Hash("anm_enm001002601_active02");
const int32_t Body::Anim_active = Hash("anm_enm001002601_active03");
const int32_t Body::Anim_active_cancel = Hash("anm_enm001002601_active04");

Engine::SceneObject* Body::BuildTemplate(Engine::Scene& scene) {
    const std::string m = "anm_enm001002601_";
    Engine::SceneObject* o = EnemyKindTemplates::Build<Body>(
        scene, "EnemyTailWeaknessBody",
        {{m + "appear", 1.0f}, {m + "damage", 0.5f}, {m + "dead", 0.6f}, {m + "dead_finish", 0.5f}, {m + "move", 1.0f, true},
         {m + "wait", 1.0f, true}, {m + "attack", 1.0f}, {m + "attack_02", 1.2f}, {m + "turning", 1.0f, true},
         {m + "back_bigdamage", 0.8f}, {m + "active01", 0.6f}, {m + "active02", 1.0f, true}, {m + "active03", 1.0f},
         {m + "active04", 0.8f}},
        Engine::Vector3(3.0f, 2.0f, 3.0f));
    Engine::SceneObject* bone = scene.CreateObject("Bone_Tail");
    bone->SetParent(o, false);
    bone->transform()->set_localPosition(Engine::Vector3(0.0f, 0.5f, 1.5f));
    o->GetComponent<Body>()->tailBoneObject = bone;
    return o;
}

Engine::SceneObject* Tail::BuildTemplate(Engine::Scene& scene) {
    // The clip list is empty because the tail's damage reaction is played on the body.
    Engine::SceneObject* o = EnemyKindTemplates::Build<Tail>(scene, "EnemyTailWeaknessTail", {}, Engine::Vector3(1.0f, 1.0f, 1.5f));
    // The tail's model: the body hands it to the boss as its weak point.
    Engine::SceneObject* model = scene.CreateObject("Model");
    model->SetParent(o, false);
    o->GetComponent<Tail>()->meshRenderer = model->AddComponent<Engine::MeshRenderer>();
    return o;
}

// ----- the body

void Body::InitializeChildObjects() {
    const ChildArray children = ChildObjectArray();
    // Only the first child is considered. If it is missing or of another type, nothing is linked
    // and UpdateObject() tries again.
    auto* tail = children.empty() ? nullptr : dynamic_cast<Tail*>(children.front());
    if (!tail) return;
    tailController = tail;
    weaknessRenderer = tail->meshRenderer.get();
    weakEnemyObject = tail;
    tail->parent = this;
    if (!tailBoneObject) Engine::Debug::LogWarning("EnemyTailWeaknessBody: the tail bone is missing; the tail stays where it is");
}

void Body::UpdateObject(float deltaTime) {
    EnemyWeaknessBaseController::UpdateObject(deltaTime);
    // The child may not be there yet when the body is set up, hence the retry. A body that is down
    // is left unlinked.
    if (!tailController && !IsDown()) InitializeChildObjects();
    if (!tailController) return;
    Engine::Transform* tailTransform = tailController->transformCache();
    if (tailBoneObject && tailTransform) {
        const Engine::Transform* bone = tailBoneObject->transform();
        // Copied after the base update, so movement made there is included. Position and rotation
        // are taken in world space: with an unrotated, unscaled body at (10, 0, 0), the template's
        // bone offset (0, 0.5, 1.5) puts the tail at (10, 0.5, 1.5). The scale is the bone's local
        // one, so the body's own scale is not carried over.
        tailTransform->set_position(bone->position());
        tailTransform->set_rotation(bone->rotation());
        tailTransform->set_localScale(bone->localScale());
    }
    // Its tail takes the balls only while it charges.
    tailController->isHit = IsState(ObjectState::Event) && isEnableActiveSkill && !isActiveSkillCancel;
}

void Body::InitAppear() {
    EnemyWeaknessBaseController::InitAppear();
    PlayAnimation(Anim_appear);
}

void Body::InitWait() {
    EnemyWeaknessBaseController::InitWait();
    PlayAnimation(Anim_wait);
}

void Body::InitTurnAttack() {
    EnemyWeaknessBaseController::InitTurnAttack();
    // For a turn attack that is not a deck HP attack, no clip is chosen here.
    if (IsDeckHPAttack()) PlayAnimation(IsStrongAttack() ? Anim_hpAttack2 : Anim_hpAttack);
}

void Body::InitAttack() {
    EnemyWeaknessBaseController::InitAttack();
    PlayAnimation(Anim_active);
}

void Body::InitEvent() {
    if (Engine::SimpleAnimator* animator = simpleAnimator()) {
        // The Event state serves both the charge and its cancellation, so the flag must be set
        // before the state is entered.
        const int32_t hash = isActiveSkillCancel ? Anim_active_cancel : Anim_active_start;
        if (animator->IsExist(hash)) animator->Play(0, hash, 0.0f);
    }
    if (tailController) tailController->isHit = true;
    EnemyWeaknessBaseController::InitEvent();
}

void Body::StartActiveSkillWaitSound() {
    StartChargeLoopSound(kChargeLoop);
    PlayOneShotPan(kWeakPointExpand, 1.0f);
}

void Body::UpdateEvent(float deltaTime) {
    Engine::SimpleAnimator* animator = simpleAnimator();
    // Once the start clip has ended, the wait clip takes over. Testing the current clip's hash
    // makes this happen once; without it the wait clip could be restarted.
    if (animator && !isActiveSkillCancel && animator->AnimationNameHash(0) == Anim_active_start && !animator->IsPlaying(0) &&
        animator->IsExist(Anim_active_wait)) {
        animator->Play(0, Anim_active_wait, 0.0f);
    }
    EnemyWeaknessBaseController::UpdateEvent(deltaTime);
}

void Body::ExecActiveSkill() {
    const Table::EnemyActiveAttackInfo* info = nullptr;
    // With one row only index 0 passes; -1 or 1 leaves `info` null, and the skill is still
    // actuated.
    if (activeAttackInfos && useActiveSkillInfoIndex >= 0 && useActiveSkillInfoIndex < static_cast<int32_t>(activeAttackInfos->size())) {
        info = &(*activeAttackInfos)[useActiveSkillInfoIndex];
    }
    ActuateActiveSkill(kBigAttackSkillId, info);
}

void Body::ExitEvent() {
    if (tailController) tailController->isHit = false;
    EnemyWeaknessBaseController::ExitEvent();
}

void Body::PlayDamageAnimation(bool isWeakDamage) { PlayAnimation(isWeakDamage ? Anim_weaknessDamage : Anim_damage); }

void Body::StartDamageAnime(int32_t /*variation*/) { PlayAnimation(Anim_damage); }

void Body::Dead(int32_t damage, const Engine::Vector3& force) {
    EnemyWeaknessBaseController::Dead(damage, force);
    if (tailController) {
        // The tail is dismissed before the pointers are cleared; after that, UpdateObject() no
        // longer poses it.
        tailController->Disappear(true);
        tailController = nullptr;
        weakEnemyObject = nullptr;
    }
}

// ----- the tail

void Tail::SetParameter() {
    // Gives null when the parent is absent or not a Body; damage is then ignored until a link is
    // made.
    parent = dynamic_cast<Body*>(parentObject.get());
    // It never counts as a living enemy of its own.
    SetObjectBaseFlags(Flag(ObjectBaseFlags::LifeZero));
    isHit = false;
}

void Tail::InitAppear() {
    EnemyBaseController::InitAppear();
    SetParameter();
}

void Tail::SetInterruptedData() {
    EnemyBaseController::SetInterruptedData();
    SetParameter();
}

void Tail::UpdateObject(float deltaTime) {
    EnemyBaseController::UpdateObject(deltaTime);
    if (!parent && parentObject.get()) SetParameter();
}

void Tail::Wait() {
    // The body owns this flag, so it is kept across the base call, whatever that does to it.
    const bool hittable = isHit;
    EnemyBaseController::Wait();
    isHit = hittable;
}

void Tail::Damage(int32_t damage, const Engine::Vector3& force, bool isChangeDamage, bool /*isChangeDead*/) {
    if (!parent) return;
    // The body takes the hit as this tail was hit: its attribute and critical go with it.
    parent->attackedAttributeID = attackedAttributeID;
    // Copied before the tail's own flag is cleared below; in the other order the body would never
    // see a critical. Clearing it keeps one critical hit from marking the next ordinary one.
    parent->set_IsCritical(IsCritical());
    SettingObjectBaseFlags(Flag(ObjectBaseFlags::Critical), false);
    parent->WeakDamage(damage, force, isChangeDamage);
}

void Tail::DeckRandaDamage(int32_t damage, InGameDamageCondition condition, bool isKill) {
    if (parent) parent->WeakRandaDamage(damage, condition, isKill);
}

void Tail::RandaDamageReaction() {
    // The body's life is tested, since the tail itself is always flagged LifeZero.
    if (!parent || parent->life == 0) return;
    // The colour change is started on the tail, while the animation goes to the body.
    InitDamageColor(0.0f);
    StartDamageAnime(0);
}

void Tail::StartDamageAnime(int32_t /*variation*/) {
    if (parent) parent->PlayWeakDamageAnimation();
}

SoundID Tail::GetHitSound() const { return IsCritical() ? kCriticalHit : kWeakPointHit; }

}  // namespace Ovani::Battle
