/*
 * Guards and carries out the character's state changes, feeds its gauges and steps its scripted
 * movement. Calls from this client and from the room end in the entry operations, which set isHit
 * and then hand the new state to the state machine. Its Init and Update handlers then run the
 * damage timer, which leads back to Wait. While a character is Dead or DisAppear, the operations
 * that test IsHeld change nothing, so a late hit cannot revive it. The life gauge is a borrowed
 * pointer, given back to the gauge service on reuse and on destruction.
 */
#include "battle/player/CharacterBaseController.h"

#include <algorithm>

#include "battle/field/ObjectManager.h"
#include "battle/ports/LifeGaugePorts.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/math/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/ports/BattlePorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani {

namespace {
// Null when the component has no scene object or the world offers no gauge service, so callers
// test the result.
Battle::Ports::ILifeGauges* LifeGauges(const Engine::Component& c) {
    return c.sceneObject() ? c.sceneObject()->world().Find<Battle::Ports::ILifeGauges>() : nullptr;
}
}  // namespace

CharacterBaseController::CharacterBaseController() = default;
CharacterBaseController::~CharacterBaseController() = default;

// --- state entry operations ----------------------------------------------------------------------

void CharacterBaseController::Wait() {
    if (IsHeld()) return;
    isHit = true;
    stateMachine.SetState(ObjectState::Wait);
}

// Does not test IsHeld, so a repeated call enters Dead again and restarts the invincible timer.
// Clearing isHit makes StateChange drop the room's later hits. Without an object manager the timer
// falls back to 0.8.
void CharacterBaseController::Dead(int32_t /*damage*/, const Engine::Vector3& /*force*/) {
    isHit = false;
    stateMachine.SetState(ObjectState::Dead);
    const ObjectManager* registry = objectManager();
    SetInvincibleTimer(registry ? registry->invincibleTime : 0.8f);
}

void CharacterBaseController::Damage(int32_t damage, const Engine::Vector3& force, bool isChangeDamage, bool isChangeDead) {
    if (IsHeld() || IsState(ObjectState::RandaDamage)) return;
    isHit = true;
    // A hit never heals; one larger than what is left deals only what is left, to the boss gauge
    // too. The difference is taken in 64 bits, so no value of either side wraps it.
    const int32_t hit = std::max(damage, 0);
    // With life 30 and damage 50, dealt is 30, left is -20 and life becomes 0. With damage -5, hit
    // is 0 and life stays 30.
    const int32_t dealt = hit > life ? std::max(life, 0) : hit;
    const int64_t left = static_cast<int64_t>(life) - hit;
    life = left < 1 ? 0 : static_cast<int32_t>(left);
    damageValue = dealt;
    addForce = force;
    UpdateBossGauge(dealt);
    DispLifeGauge();
    PlayDamageSE();
    if (left < 1) {
        // With isChangeDead false, life still reaches 0 and the gauges still show it, but neither
        // Dead nor Damage is entered; the state is left to the caller.
        if (isChangeDead) {
            // LifeZero is raised only while AfterRemove is not set, and before Dead, so that
            // whatever the state entry runs already sees it.
            SettingObjectBaseFlags(Flag(ObjectBaseFlags::LifeZero), !IsObjectBaseFlags(Flag(ObjectBaseFlags::AfterRemove)));
            Dead(damageValue, addForce);
        }
        return;
    }
    if (isChangeDamage) stateMachine.SetState(ObjectState::Damage);
}

// Leaves life and the gauges as they are. It records the damage and force even when isChangeState
// is false; the call without arguments is the base's and makes the state change.
void CharacterBaseController::RandaDamage(int32_t damage, const Engine::Vector3& force, bool isChangeState) {
    if (IsHeld()) return;
    damageValue = damage;
    addForce = force;
    isHit = true;
    if (isChangeState) RandaDamage();
}

void CharacterBaseController::SkillAfterDead(int32_t /*damage*/, const Engine::Vector3& /*force*/) {
    isHit = false;
    ObjectBaseController::SkillAfterDead();
}

void CharacterBaseController::Attack() {
    if (IsHeld()) return;
    stateMachine.SetState(ObjectState::Attack);
}

void CharacterBaseController::Appear() {
    isHit = false;
    move.RestartForAppear();
    stateMachine.SetState(ObjectState::Appear);
}

void CharacterBaseController::Stop() { stateMachine.SetState(ObjectState::Stop); }

// The gauge is only hidden here and stays registered until RemoveLifeGauge. AfterRemove is written
// before the state change, so the new state never sees the value of an earlier call.
void CharacterBaseController::Disappear(bool afterRemove) {
    if (lifeGaugeItemController) lifeGaugeItemController->SetVisible(false);
    SettingObjectBaseFlags(Flag(ObjectBaseFlags::AfterRemove), afterRemove);
    isHit = false;
    stateMachine.SetState(ObjectState::DisAppear);
}

void CharacterBaseController::Sleep() {
    isHit = false;
    stateMachine.SetState(ObjectState::Sleep);
}

void CharacterBaseController::Move() {
    if (IsHeld()) return;
    stateMachine.SetState(ObjectState::Move);
}

void CharacterBaseController::Reappear() { stateMachine.SetState(ObjectState::Reappear); }

// --- the room's state changes --------------------------------------------------------------------

void CharacterBaseController::StateChange(ObjectState state, int32_t damage, const Engine::Vector3& force, bool afterRemove) {
    // Read once, before any operation below changes isHit. Only the two damage states depend on
    // it; the room's other states apply even to an invincible character. States without a case,
    // such as Wait and Move, are ignored by this overload.
    const bool hittable = !Isinvincible() && isHit;
    switch (state) {
        case ObjectState::Attack: Attack(); break;
        case ObjectState::Damage:
            if (hittable) Damage(damage, force, true, true);
            break;
        case ObjectState::Dead: Dead(damage, force); break;
        case ObjectState::Appear: Appear(); break;
        case ObjectState::DisAppear: Disappear(afterRemove); break;
        case ObjectState::Sleep: Sleep(); break;
        case ObjectState::Reappear: Reappear(); break;
        case ObjectState::RandaDamage:
            if (hittable) RandaDamage(damage, force, true);
            break;
        default: break;
    }
}

// --- life gauge ----------------------------------------------------------------------------------

void CharacterBaseController::AddLifeGauge() {
    if (auto* gauges = LifeGauges(*this)) {
        lifeGaugeItemController = gauges->AddLifeGauge(GetLifeGaugePosition(), life, maxlife, hpGaugeSize);
    }
}

// The offset is added in world axes, so turning or scaling the character does not swing the gauge
// around it.
Engine::Vector3 CharacterBaseController::GetLifeGaugePosition() const {
    const Engine::Transform* anchor = dispLifeGaugeTransform.get();
    return (anchor ? anchor->position() : transform()->position()) + dispLifeGaugeOffset;
}

void CharacterBaseController::DispLifeGauge() {
    if (lifeGaugeItemController) lifeGaugeItemController->SetLife(life);
}

// Expects the dealt amount, already cut by Damage to the life that was left, so that the boss
// gauge never loses more than the character did.
void CharacterBaseController::UpdateBossGauge(int32_t damage) {
    if (!IsObjectBaseFlags(Flag(ObjectBaseFlags::DispBossGauge))) return;
    if (auto* gauges = LifeGauges(*this)) gauges->AddDamageLifeTargetLifeGauge(damage);
}

void CharacterBaseController::RemoveLifeGauge() {
    if (!lifeGaugeItemController) return;
    if (auto* gauges = LifeGauges(*this)) gauges->RemoveLifeGauge(lifeGaugeItemController);
    // Cleared even when the service is gone, which makes a second call harmless; Initialize and
    // OnDestroy both call this.
    lifeGaugeItemController = nullptr;
}

// --- steps and state handlers --------------------------------------------------------------------

void CharacterBaseController::UpdateObject(float deltaTime) {
    ObjectBaseController::UpdateObject(deltaTime);
    if (lifeGaugeItemController && IsVisible()) lifeGaugeItemController->SetPosition(GetLifeGaugePosition());
    // Polled at each step, so a character that falls back to Wait after a hit takes up its
    // movement again while move.isMove holds.
    if (move.isMove && stateMachine.GetCurrentState() == ObjectState::Wait) stateMachine.SetState(ObjectState::Move);
}

void CharacterBaseController::FixedUpdateObject(float deltaTime) {
    ObjectBaseController::FixedUpdateObject(deltaTime);
    // Tested after the base step, which may itself have changed the state or the pause.
    if (!isPaused && stateMachine.GetCurrentState() == ObjectState::Move) UpdateMoveParam();
}

void CharacterBaseController::UpdateMoveParam() {
    const auto& clock = sceneObject()->world().Get<Engine::FrameClock>();
    move.UpdateMoveParam(*this, clock.fixedDeltaTime());
}

// The gauge is given back before the fields are reset, since a pooled character would otherwise
// keep the gauge of its last life. Life itself is not refilled here.
void CharacterBaseController::Initialize() {
    ObjectBaseController::Initialize();
    RemoveLifeGauge();
    damageTimer = 0.0f;
    isRemove = false;
    isMoveContinue = false;
    addForce = Engine::Vector3();
    move = Battle::CharacterMove();
}

void CharacterBaseController::OnDestroy() {
    RemoveLifeGauge();
    ObjectBaseController::OnDestroy();
}

void CharacterBaseController::InitWait() {
    ObjectBaseController::InitWait();
    // The wait's random start frame is a look: it is drawn from the looks' generator, so that a
    // wait entered at this client's own time never moves the room's shared sequence. It is not
    // applied yet.
    if (isWaitStartFrameRandom) (void)Engine::PresentationRandom::Current().value();
}

void CharacterBaseController::InitMove() {
    ObjectBaseController::InitMove();
    // A Move entered again in the middle of a step, for instance after a hit, keeps that step's
    // timer; the parameters are set only when there is none.
    if (!move.HasStepTimer()) SetMoveParam();
}

// The one-argument StateChange can force this state without passing through Damage, so life is
// checked again here. At 0 the character goes to Dead with the last recorded damage and force, and
// the base's entry is skipped.
void CharacterBaseController::InitDamage() {
    if (life < 1) {
        Engine::Debug::LogError("Deadステートではなく、Damageステートに入りました。処理を見直してください。");
        Dead(damageValue, addForce);
        return;
    }
    ObjectBaseController::InitDamage();
    damageTimer = 0.0f;
}

// With the default damageTime of 0.5 and steps of 0.2, the timer reads 0.2, 0.4, then 0.6, and the
// third step calls Wait. If the base handler has just put the character in Dead, Wait's own guard
// keeps it there.
void CharacterBaseController::StepDamageTimer(float deltaTime) {
    damageTimer += deltaTime;
    if (damageTimer >= damageTime) Wait();
}

void CharacterBaseController::UpdateDamage(float deltaTime) {
    ObjectBaseController::UpdateDamage(deltaTime);
    StepDamageTimer(deltaTime);
}

void CharacterBaseController::UpdateRandaDamage(float deltaTime) {
    ObjectBaseController::UpdateRandaDamage(deltaTime);
    StepDamageTimer(deltaTime);
}

void CharacterBaseController::InitDead() {
    ObjectBaseController::InitDead();
    PlayDeadSE();
}

// --- the movement's view ------------------------------------------------------------------------

Engine::Vector3 CharacterBaseController::MovePosition() const { return transform()->position(); }
Engine::Quaternion CharacterBaseController::MoveRotation() const { return transform()->rotation(); }

void CharacterBaseController::SetMovePose(const Engine::Vector3& position, const Engine::Quaternion& rotation) {
    transform()->set_position(position);
    transform()->set_rotation(rotation);
}

// On the other clients, or without a director, nothing happens here and the next index has to come
// through the room.
void CharacterBaseController::OnMoveStepArrived(int32_t nextIndex) {
    // Only the turn player's client starts the next step, for every client at once.
    const auto* director = GameManager();
    if (director && director->IsMyTurn()) AppNetworkManager::Of(sceneObject()->world()).SetMoveParam(*this, nextIndex);
}

}  // namespace Ovani
