/*
 * Carries a stamp as a small step machine inside the attack state. InitAttack begins a stamp or
 * picks up one that was cut short, UpdateAttack runs one timer through drop, stop and lift and
 * sets the height from its progress, and WaitOrMove ends it. Step, timer and start position
 * outlive the attack state, so leaving it midway loses nothing. InitAppear has to run or a record
 * be restored before a stamp, since both the drop and the barrier digest build on originalHeight.
 */
#include "battle/enemy/kinds/EnemyStamperBase.h"

#include <memory>

#include "battle/enemy/kinds/SimpleKindBody.h"
#include "data/master/EnemyRecords.h"

namespace Ovani::Battle {

namespace Body = SimpleKindBody;

namespace {
// These names must match the strings hashed in Clips, or Play is asked for a motion the body was
// not built with.
constexpr Body::Motion kFalling{"falling", 0.2f, false}, kLanding{"landing", 0.5f, false}, kTakeoff{"takeoff", 0.5f, false};
constexpr float kWaitSwitchDelay = 0.3f;
}  // namespace

EnemyStamperBase::Clips::Clips()
    : anim_appear(Body::MotionHash(kModel, "appear")),
      anim_damage(Body::MotionHash(kModel, "damage")),
      anim_dead(Body::MotionHash(kModel, "dead")),
      anim_falling(Body::MotionHash(kModel, "falling")),
      anim_landing(Body::MotionHash(kModel, "landing")),
      anim_move(Body::MotionHash(kModel, "move")),
      anim_takeoff(Body::MotionHash(kModel, "takeoff")),
      anim_wait(Body::MotionHash(kModel, "wait")),
      anim_wait02(Body::MotionHash(kModel, "wait02")),
      anim_attack(Body::MotionHash(kModel, "attack")) {}

// The hashes are computed on the first call and shared by every stamper.
const EnemyStamperBase::Clips& EnemyStamperBase::clips() {
    static const Clips kClips;
    return kClips;
}

Engine::SceneObject* EnemyStamperBase::BuildBody(Engine::Scene& scene, const char* name) {
    return Body::Build(scene, name, kModel,
                                         {Body::kAppear, Body::kDamage, Body::kDead, kFalling, kLanding, Body::kMove, kTakeoff,
                                          Body::kWait, Body::kWait02, Body::kAttack});
}

// Without a row the member defaults stay: 0.2 s drop, 1 s stop, 1 s lift. With one, a Param2 of
// 350 gives a drop of 0.35 s.
void EnemyStamperBase::ReadStepTimes() {
    if (!Parameter) return;
    DropTime = static_cast<float>(Parameter->Param2) / 1000.0f;
    StopTime = static_cast<float>(Parameter->Param3) / 1000.0f;
    LifeUpTime = static_cast<float>(Parameter->Param4) / 1000.0f;
}

void EnemyStamperBase::MakeWaitSequencer() {
    WaitMotionSequencer = TwoMotionSequencer::Make(this, clips().anim_wait, clips().anim_wait02, ObjectState::Wait, 0);
}

void EnemyStamperBase::Start() {
    EnemyBaseController::Start();
    MakeWaitSequencer();
}

void EnemyStamperBase::OnDestroy() {
    WaitMotionSequencer.reset();
    EnemyBaseController::OnDestroy();
}

void EnemyStamperBase::UpdateObject(float deltaTime) {
    if (sceneObject() && !sceneObject()->activeSelf()) return;
    EnemyBaseController::UpdateObject(deltaTime);
}

void EnemyStamperBase::InitAppear() {
    EnemyBaseController::InitAppear();
    ReadStepTimes();
    // The hover height is taken once, here, before any stamp moves the body; reading it mid-stamp
    // would lower each later stamp.
    originalHeight = position().y;
    stampState = StampState::Idle;
    Body::Play(*this, clips().anim_appear);
}

void EnemyStamperBase::InitWait() {
    EnemyBaseController::InitWait();
    if (WaitMotionSequencer) WaitMotionSequencer->Reset(true);
}

void EnemyStamperBase::InitMove() {
    EnemyBaseController::InitMove();
    Body::Play(*this, clips().anim_move);
}

void EnemyStamperBase::PlayStepClip() {
    switch (stampState) {
        case StampState::Idle:
        case StampState::Drop:
            Body::Play(*this, clips().anim_falling);
            break;
        case StampState::Stop:
            Body::Play(*this, clips().anim_landing);
            break;
        case StampState::LiftUp:
            // Already off the ground, as after a hit midway through the lift, it goes straight to
            // the wait clip; below 0.1 the take-off plays first and the switch is armed.
            if (position().y >= 0.1f) {
                Body::Play(*this, clips().anim_wait, blendTime);
            } else {
                Body::Play(*this, clips().anim_takeoff);
                waitSwitchLeft = kWaitSwitchDelay;
            }
            break;
    }
}

void EnemyStamperBase::InitAttack() {
    EnemyBaseController::InitAttack();
    // Only an idle stamper starts a new stamp. Entered again with a step under way, it keeps that
    // step, its timer and its start position, and just replays the clip. The start takes x and z
    // from where it stands but y from the hover height.
    if (stampState == StampState::Idle) {
        stampTimeController.emplace();
        stampTimeController->Reset(DropTime);
        stampState = StampState::Drop;
        const Engine::Vector3 at = position();
        originalPosition = Engine::Vector3(at.x, originalHeight, at.z);
    }
    PlayStepClip();
}

void EnemyStamperBase::UpdateAttack(float deltaTime) {
    EnemyBaseController::UpdateAttack(deltaTime);
    // Counted ahead of the hold check, so the clip still changes while the step itself is held.
    if (waitSwitchLeft) {
        *waitSwitchLeft -= deltaTime;
        if (*waitSwitchLeft <= 0.0f) {
            waitSwitchLeft.reset();
            Body::Play(*this, clips().anim_wait, blendTime);
        }
    }
    if (HoldsStep() || !stampTimeController) return;
    stampTimeController->Update(deltaTime);
    const float r = stampTimeController->Progress();
    const Engine::Vector3& o = originalPosition;
    // The ground is y = 0. From a hover of 3, a drop at progress 0.25 stands at 2.25, and a lift
    // at 0.25 stands at 0.75. x and z stay at the stamp's start.
    if (stampState == StampState::Drop) set_position(Engine::Vector3(o.x, (1.0f - r) * o.y, o.z));
    if (stampState == StampState::LiftUp) set_position(Engine::Vector3(o.x, r * o.y, o.z));
    if (!stampTimeController->finished) return;
    switch (stampState) {
        case StampState::Drop:
            stampState = StampState::Stop;
            stampTimeController->Reset(StopTime);
            Body::Play(*this, clips().anim_landing);
            break;
        case StampState::Stop:
            stampState = StampState::LiftUp;
            stampTimeController->Reset(LifeUpTime);
            Body::Play(*this, clips().anim_takeoff);
            waitSwitchLeft = kWaitSwitchDelay;
            break;
        case StampState::LiftUp:
        case StampState::Idle:
            // The step must be idle before WaitOrMove: a kind may override Wait and Move to return
            // to an unfinished stamp, and would then attack again at once.
            stampState = StampState::Idle;
            stampTimeController.reset();
            WaitOrMove();
            break;
    }
}

void EnemyStamperBase::WaitOrMove() {
    if (moveParamItem && moveParamItem->MoveParams && !moveParamItem->MoveParams->empty()) {
        Move();
    } else {
        Wait();
    }
}

void EnemyStamperBase::ExitAttack() {
    // A switch left pending would fire in the next attack and cover its clip. The step timer is
    // kept on purpose, for the return to the stamp.
    waitSwitchLeft.reset();
    EnemyBaseController::ExitAttack();
}

void EnemyStamperBase::InitDamage() {
    EnemyBaseController::InitDamage();
    // The base entry may already have led to another state, whose clip must not be replaced.
    if (IsState(ObjectState::Damage)) Body::Play(*this, clips().anim_damage, blendTime);
}

void EnemyStamperBase::InitDead() {
    EnemyBaseController::InitDead();
    Body::Play(*this, clips().anim_dead, blendTime);
}

void EnemyStamperBase::InitTurnAttack() {
    DeckHpAttackTime = 1.5f;
    turnAttackTime = 1.0f;
    EnemyBaseController::InitTurnAttack();
    if (IsDeckHPAttack()) Body::Play(*this, clips().anim_attack);
}

ObjectState EnemyStamperBase::BarrierState() const {
    const ObjectState s = stateMachine.GetCurrentState();
    // Its stamps run on each client's own timers and view of the balls.
    if (s == ObjectState::Attack || s == ObjectState::Move) return ObjectState::Wait;
    return s;
}

// Halfway down from a hover of 3 the body is at 1.5, yet this still gives 3, so clients at
// different points of a stamp agree.
Engine::Vector3 EnemyStamperBase::BarrierPosition() const {
    const Engine::Vector3 at = position();
    return Engine::Vector3(at.x, originalHeight, at.z);
}

}  // namespace Ovani::Battle
