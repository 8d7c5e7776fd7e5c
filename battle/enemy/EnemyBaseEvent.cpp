// The enemy base's Event state: the moves an enemy skill asks for. A move takes the enemy to a
// point at its turn-skill speed and lets it wait there (its revives come back to the new place);
// an escape takes it there turning toward its way, and it leaves the field.
//
// Each step goes at most the distance left, and the target counts as reached once that distance
// is within a small tolerance: a step taken in one fixed direction would pass the target on a
// frame much longer than the last, and the enemy would then walk away for ever (an escaping
// enemy would never end its turn skill).
#include <cmath>
#include <limits>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "engine/core/Coverage.h"
#include "engine/loop/FrameClock.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani::Battle {

namespace {
// The share of a frame's step within which a target counts as reached before the enemy moves.
constexpr float kReachOnEnterRate = 0.9f;
// The distance left at which a target counts as reached.
constexpr float kReachEpsilon = 1e-4f;
// The escape's turn: degrees per unit of distance stepped.
constexpr float kEscapeTurnRate = 100.0f;
}  // namespace

EnemyBaseController::EnemyBaseController() {
    eventSubStateMachine.Reserve(3);  // the three below, in a block of their size
    eventSubStateMachine.Add(EventSubState::Idle, nullptr, nullptr, nullptr, nullptr);
    eventSubStateMachine.Add(
        EventSubState::Move, [this] { InitEventSub_Move(); }, [this](float dt) { UpdateEventSub_Move(dt); }, nullptr,
        [this] { ExitEventSub_Move(); });
    eventSubStateMachine.Add(
        EventSubState::Escape, [this] { InitEventSub_Escape(); }, [this](float dt) { UpdateEventSub_Escape(dt); }, nullptr,
        nullptr);
}

bool EnemyBaseController::IsPositionCloseEnough(const Engine::Vector3& a, const Engine::Vector3& b, float threshold) {
    return (a - b).sqrMagnitude() <= threshold * threshold;
}

void EnemyBaseController::ResetEventSubState() {
    if (eventSubStateMachine.GetCurrentState() == EventSubState::Idle) return;
    isQuietEventSubExit_ = true;
    eventSubStateMachine.SetState(EventSubState::Idle);
    isQuietEventSubExit_ = false;
}

void EnemyBaseController::StartEventMove(const Engine::Vector3& targetPositionWS, float /*moveTimeInSec*/) {
    ResetEventSubState();
    eventMoveTargetPosition = targetPositionWS;
    ClearEnemyFlags(EnemyFlags::EventMoveIsReachToTarget);
    eventMoveMoveDirection = (targetPositionWS - position()).normalized();
    Event();
    eventSubStateMachine.SetState(EventSubState::Move);
    Engine::Coverage::NoteInCurrent(Engine::Coverage::Family::Piece, "EnemyEventMove");
}

void EnemyBaseController::StartEventEscape(const Engine::Vector3& targetPositionWS, float /*moveTimeInSec*/) {
    ResetEventSubState();
    eventMoveTargetPosition = targetPositionWS;
    ClearEnemyFlags(EnemyFlags::EventMoveIsReachToTarget);
    eventMoveMoveDirection = (targetPositionWS - position()).normalized();
    const float yaw = transform()->eulerAngles().y;
    eventMoveAddAngle =
        Engine::Vector3::SignedAngle(Engine::Vector3::back(), eventMoveMoveDirection, Engine::Vector3::up()) - (yaw - 180.0f);
    Event();
    eventSubStateMachine.SetState(EventSubState::Escape);
    Engine::Coverage::NoteInCurrent(Engine::Coverage::Family::Piece, "EnemyEventEscape");
}

void EnemyBaseController::InitEvent() {
    CharacterBaseController::InitEvent();
    EnemyManager::RemoveTurnAttackEnemy(*this);
}

void EnemyBaseController::UpdateEvent(float deltaTime) {
    CharacterBaseController::UpdateEvent(deltaTime);
    eventSubStateMachine.Update(deltaTime);
}

void EnemyBaseController::ExitEvent() {
    CharacterBaseController::ExitEvent();
    if (IsAnyAvailableTurnAttack()) EnemyManager::AddTurnAttackEnemy(*this);
}

void EnemyBaseController::CheckEventMoveReach(float frameTime) {
    const float reach = moveSpeedInTurnSkill * frameTime * kReachOnEnterRate;
    SettingEnemyFlags(EnemyFlags::EventMoveIsReachToTarget,
                      IsPositionCloseEnough(position(), eventMoveTargetPosition, std::max(reach, kReachEpsilon)));
}

bool EnemyBaseController::StepEventMove(float deltaTime) {
    const Engine::Vector3 left = eventMoveTargetPosition - position();
    const float distance = left.magnitude();
    const float step = moveSpeedInTurnSkill * (timeScale * deltaTime);
    if (step >= distance - kReachEpsilon) {
        set_position(eventMoveTargetPosition);
    } else if (step > 0.0f) {
        set_position(position() + eventMoveMoveDirection * step);
    }
    const bool reached = IsPositionCloseEnough(position(), eventMoveTargetPosition, kReachEpsilon);
    SettingEnemyFlags(EnemyFlags::EventMoveIsReachToTarget, reached);
    return reached;
}

void EnemyBaseController::InitEventSub_Move() { CheckEventMoveReach(Engine::Time::deltaTime()); }

void EnemyBaseController::UpdateEventSub_Move(float deltaTime) {
    if (!IsEventMoveReachToTarget()) StepEventMove(deltaTime);
    if (IsEventMoveReachToTarget()) eventSubStateMachine.SetState(EventSubState::Idle);
}

void EnemyBaseController::ExitEventSub_Move() {
    if (isQuietEventSubExit_) return;
    // Later revives bring it back to where it now stands.
    appearPosition = position();
    Wait();
}

void EnemyBaseController::InitEventSub_Escape() { CheckEventMoveReach(Engine::Time::deltaTime()); }

void EnemyBaseController::UpdateEventSub_Escape(float deltaTime) {
    if (!IsEventMoveReachToTarget()) {
        // The direction is taken before the step: the last step lands on the target.
        StepEventMove(deltaTime);
        if (std::fabs(eventMoveAddAngle) > std::numeric_limits<float>::denorm_min()) {
            const float step =
                std::copysign(std::fabs(timeScale * deltaTime * moveSpeedInTurnSkill * kEscapeTurnRate), eventMoveAddAngle);
            transform()->set_rotation(Engine::Quaternion::Euler(0.0f, step, 0.0f) * transform()->rotation());
            eventMoveAddAngle = std::fabs(step) >= std::fabs(eventMoveAddAngle) ? 0.0f : eventMoveAddAngle - step;
        }
    }
    if (!IsEventMoveReachToTarget()) return;
    turnSkillMarks.Clear(TurnSkillMark::Escape);
    ClearEnemyFlags(EnemyFlags::ProcessingTurnSkill);
    Disappear(true);
}

}  // namespace Ovani::Battle
