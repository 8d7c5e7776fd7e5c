#include "battle/enemy/kinds/EnemySeparate.h"

#include <fmt/format.h>

#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemySeparateShield.h"
#include "battle/enemy/kinds/SimpleKindBody.h"
#include "engine/loop/FrameClock.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "net/ports/FieldObjectPorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

namespace Body = SimpleKindBody;

namespace {

constexpr SoundID kSeBarrier = static_cast<SoundID>(50020);       // se_enemy_skill_barrier
constexpr SoundID kSeBarrierBreak = static_cast<SoundID>(50021);  // se_barrier_break
constexpr SoundID kSeNoDamage = static_cast<SoundID>(50000);      // se_no_damage
constexpr float kBarrierRadius = 1.0f;

bool Lives(const EnemySeparateOptionController& option) { return option.life > 0; }

}  // namespace

// ============================================================== the body

Engine::SceneObject* EnemySeparateController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o =
        Body::Build(scene, "EnemySeparate", kModel,
                    {Body::kAppear, Body::kDamage, Body::kDead, Body::kSkill, Body::kWait, Body::kAttack, {"attack_02", 1.0f, false}});
    auto* kind = Body::AddKind<EnemySeparateController>(o);
    kind->normalCollider = o->GetComponent<Engine::BoxCollider>();
    // The barrier's collider: a sphere round the body, off until an option stands. Its name is
    // short enough to be held in place: every instance's build names one.
    Engine::SceneObject* guard = scene.CreateObject("GuardCollider");
    guard->SetParent(o, false);
    auto* sphere = guard->AddComponent<Engine::SphereCollider>();
    sphere->radius = kBarrierRadius;
    sphere->set_enabled(false);
    kind->invincibleCollider = sphere;
    Engine::SceneObject* barrier = scene.CreateObject("Shield");
    barrier->SetParent(o, false);
    kind->shieldEffectController = EnemySeparateShieldController::Build(scene, barrier);
    return o;
}

EnemySeparateController::EnemySeparateController()
    : anim_appear(Body::MotionHash(kModel, "appear")),
      anim_damage(Body::MotionHash(kModel, "damage")),
      anim_dead(Body::MotionHash(kModel, "dead")),
      anim_skill(Body::MotionHash(kModel, "skill")),
      anim_wait(Body::MotionHash(kModel, "wait")),
      anim_hpAttack(Body::MotionHash(kModel, "attack")),
      anim_hpAttack2(Body::MotionHash(kModel, "attack_02")) {}

bool EnemySeparateController::IsInvincible() const { return invincibleCollider && invincibleCollider->enabled(); }

void EnemySeparateController::Start() {
    EnemyBaseController::Start();
    if (EnemyManager* enemies = Enemies(); enemies && hooks_.empty()) {
        hooks_.Add(*enemies, &EnemyManager::OnFinishAppear, {this, &EnemySeparateController::OnFinishAppear});
    }
}

void EnemySeparateController::OnDestroy() {
    UnlinkOptions();
    hooks_.RemoveAll(*this);
    EnemyBaseController::OnDestroy();
}

void EnemySeparateController::UnlinkOptions() {
    for (auto& option : separateOptions) {
        if (option) option->OnChangeAppear -= Engine::Delegate<void()>(this, &EnemySeparateController::CheckInvincible);
    }
    separateOptions.clear();
}

void EnemySeparateController::OnFinishAppear() {
    linkedThisAppearance_ = true;
    UnlinkOptions();
    // Dropping the barrier first makes every appear-finish with a living option raise it again,
    // with its sound and its start animation.
    if (invincibleCollider) invincibleCollider->set_enabled(false);
    if (EnemyManager* enemies = Enemies()) {
        // The options among the enemies, walked in place: linking one adds no enemy.
        for (const auto& ref : enemies->objects()) {
            ObjectBaseController* o = ref.get();
            if (!o || o->objectID != ObjectID(EnemySeparateOptionController::kObjectId)) continue;
            auto* option = dynamic_cast<EnemySeparateOptionController*>(o);
            if (!option) continue;
            separateOptions.emplace_back(option);
            option->OnChangeAppear += Engine::Delegate<void()>(this, &EnemySeparateController::CheckInvincible);
        }
    }
    CheckInvincible();
}

void EnemySeparateController::CheckInvincible() {
    bool up = false;
    for (const auto& option : separateOptions) up = up || (option && Lives(*option));
    const bool was = IsInvincible();
    if (up && !was) {
        PlayOneShotPan(kSeBarrier, 1.0f);
        ++barrierUps;
        isImmuneTransfix = true;
        if (shieldEffectController) shieldEffectController->StartShieldAnimation();
    } else if (!up && was) {
        PlayOneShotPan(kSeBarrierBreak, 1.0f);
        ++barrierDowns;
        isImmuneTransfix = false;
        if (shieldEffectController) shieldEffectController->EndShieldAnimation();
    }
    if (normalCollider) normalCollider->set_enabled(!up);
    if (invincibleCollider) invincibleCollider->set_enabled(up);
}

void EnemySeparateController::HitAffect(Network::Ports::IBall& ball) {
    EnemyBaseController::HitAffect(ball);
    if (shieldEffectController) shieldEffectController->Hit(ball.position());
    if (IsInvincible()) PlayOneShotPan(kSeNoDamage, 1.0f);
}

void EnemySeparateController::UpdateObject(float deltaTime) {
    EnemyBaseController::UpdateObject(deltaTime);
    if (shieldEffectController && sceneObject()) {
        shieldEffectController->Step(sceneObject()->world().Get<Engine::FrameClock>().deltaTime());
    }
}

void EnemySeparateController::InitAppear() {
    EnemyBaseController::InitAppear();
    Body::Play(*this, anim_appear);
    linkedThisAppearance_ = false;
}

void EnemySeparateController::InitWait() {
    CharacterBaseController::InitWait();
    // A client that is not the turn player may take the body's creation and the wave's
    // appear-finish in one frame, before the body's first update has hooked the appear-finish:
    // standing, it links the options itself, as the turn player's copy does at that appear-finish.
    if (!linkedThisAppearance_) OnFinishAppear();
    Body::Play(*this, anim_wait, blendTime);
}

void EnemySeparateController::InitMove() {
    CharacterBaseController::InitMove();
    if (Body::CurrentHash(*this) != anim_wait) Body::Play(*this, anim_wait, blendTime);
}

void EnemySeparateController::InitDamage() {
    EnemyBaseController::InitDamage();
    Body::Play(*this, anim_damage, blendTime);
}

void EnemySeparateController::InitDead() {
    EnemyBaseController::InitDead();
    Body::Play(*this, anim_dead, blendTime);
}

void EnemySeparateController::InitTurnAttack() {
    EnemyBaseController::InitTurnAttack();
    Body::Play(*this, IsDeckHPAttack() ? (IsStrongAttack() ? anim_hpAttack2 : anim_hpAttack) : anim_skill);
}

std::string EnemySeparateController::DigestState() const {
    return EnemyBaseController::DigestState() +
           fmt::format("|separate{},{}", IsInvincible() ? 1 : 0, static_cast<int32_t>(separateOptions.size()));
}

// ============================================================== the options

Engine::SceneObject* EnemySeparateOptionController::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = Body::Build(scene, "EnemySeparateOption", kModel,
                                         {Body::kAppear, Body::kDamage, Body::kDead, Body::kMove, Body::kWait});
    Body::AddKind<EnemySeparateOptionController>(o);
    return o;
}

EnemySeparateOptionController::EnemySeparateOptionController()
    : anim_appear(Body::MotionHash(kModel, "appear")),
      anim_damage(Body::MotionHash(kModel, "damage")),
      anim_dead(Body::MotionHash(kModel, "dead")),
      anim_move(Body::MotionHash(kModel, "move")),
      anim_wait(Body::MotionHash(kModel, "wait")) {}

void EnemySeparateOptionController::Disappear(bool afterRemove) {
    if (leftAsTold_) {
        // In a room the end of its own vanish may come after the word: that changes nothing.
        // Alone (the room lost while it waited) no word follows, so this is a later departure.
        if (!AppNetworkManager::Of(sceneObject()->world()).IsMultiplay()) LeaveForGood(afterRemove);
        return;
    }
    // A fallen option's vanish ends on each client's own clock, and a barrier that dropped there
    // would take or refuse the turn player's next hits on the body by this client's timing: in a
    // room it waits for the turn player's copy, which tells every client as its own vanish ends.
    const bool fallen = life < 1 && IsState(ObjectState::Dead);
    if (!fallen || !AppNetworkManager::Of(sceneObject()->world()).IsMultiplay()) {
        EnemyBaseController::Disappear(afterRemove);
        return;
    }
    vanishOver_ = true;
    vanishOverAfterRemove_ = afterRemove;
    EndWaitForTheWord();
}

void EnemySeparateOptionController::LeaveForGood(bool afterRemove) {
    // The fall's word is heard once; a later departure (the wave's end sending every enemy off)
    // finds it off the field, waiting, and takes it away as it does any enemy gone there.
    if (IsEnemyFlags(EnemyFlags::DisAppeared)) EnemyBaseController::Disappear(afterRemove);
}

void EnemySeparateOptionController::DisappearAsTold(bool afterRemove) {
    if (leftAsTold_) {
        LeaveForGood(afterRemove);
        return;
    }
    leftAsTold_ = true;
    vanishOver_ = false;
    EnemyBaseController::Disappear(afterRemove);
}

void EnemySeparateOptionController::EndWaitForTheWord() {
    if (!vanishOver_) return;
    AppNetworkManager& room = AppNetworkManager::Of(sceneObject()->world());
    if (!room.IsMultiplay()) {
        DisappearAsTold(vanishOverAfterRemove_);
    } else if (room.IsMyTurn()) {
        // Its own run takes this copy off at once, as it does every other copy on arrival; should
        // the word not go out, this copy leaves all the same.
        room.CharacterDisappear(*this, vanishOverAfterRemove_);
        if (!leftAsTold_) DisappearAsTold(vanishOverAfterRemove_);
    }
}

void EnemySeparateOptionController::UpdateDead(float deltaTime) {
    EnemyBaseController::UpdateDead(deltaTime);
    // The turn may have passed to this client, or the room been lost, while it waited.
    EndWaitForTheWord();
}

void EnemySeparateOptionController::InitAppear() {
    EnemyBaseController::InitAppear();
    OnChangeAppear.Invoke();
    Body::Play(*this, anim_appear);
}

void EnemySeparateOptionController::InitDisAppear() {
    EnemyBaseController::InitDisAppear();
    OnChangeAppear.Invoke();
}

void EnemySeparateOptionController::InitMove() {
    CharacterBaseController::InitMove();
    Body::Play(*this, anim_move);
}

void EnemySeparateOptionController::InitWait() {
    CharacterBaseController::InitWait();
    Body::Play(*this, anim_wait, blendTime);
}

void EnemySeparateOptionController::InitDamage() {
    EnemyBaseController::InitDamage();
    Body::Play(*this, anim_damage, blendTime);
}

void EnemySeparateOptionController::InitDead() {
    // Each fall waits for its own word.
    vanishOver_ = false;
    leftAsTold_ = false;
    EnemyBaseController::InitDead();
    Body::Play(*this, anim_dead, blendTime);
}

}  // namespace Ovani::Battle
