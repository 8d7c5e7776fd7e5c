/*
 * Decides when the stamper stamps and brings an unfinished stamp back after a hit or a resume. The
 * interval timer runs in the wait and move updates and calls Attack when it finishes; the base
 * class then carries the steps, asking HoldsStep each frame whether they may advance. Wait and
 * Move are overridden to lead back into the attack while a step is open. FillKindRecord and
 * SetInterruptedData carry both timers and the step across an interruption, and
 * ChangeInterruptedObjectState then enters the recorded state.
 */
#include "battle/enemy/kinds/EnemyStamperController.h"

#include "battle/enemy/EnemyKindRecords.h"
#include "battle/enemy/kinds/SimpleKindBody.h"
#include "battle/enemy/kinds/FlowStates.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "data/master/EnemyRecords.h"
#include "engine/math/Random.h"

namespace Ovani::Battle {

Engine::SceneObject* EnemyStamperController::BuildTemplate(Engine::Scene& scene) {
    return SimpleKindBody::AddKind<EnemyStamperController>(BuildBody(scene, "EnemyStamper"))->sceneObject();
}

void EnemyStamperController::InitAppear() {
    EnemyStamperBase::InitAppear();
    // Row values of 4000 and 6000 give an interval between 4 and 6 s; with no row both ends are
    // the current StampInterval, so it stays as it is.
    const float lo = Parameter ? static_cast<float>(Parameter->Param5) / 1000.0f : StampInterval;
    const float hi = Parameter ? static_cast<float>(Parameter->Param6) / 1000.0f : StampInterval;
    // Kept on this client's own generator: the stamp is a local motion, each client stamping by
    // its own interval; a draw from the shared sequence would shift every later shared draw.
    StampInterval = Engine::LocalRandom::Current().Range(lo, hi);
    stampIntervalTimeController.Reset(StampInterval);
}

bool EnemyStamperController::HoldsStep() const {
    const IBattleDirector* director = GameManager();
    if (director && director->CurrentGameState() == FlowStates::SpecialShotPerformance) return true;
    // On the ground, a skill item being taken or a screen-guarded ball holds it; its fall and its
    // lift go on.
    if (stampState != StampState::Stop) return false;
    if (director && director->isGetSkillItem()) return true;
    const BallManager* balls = BallManager::Instance();
    const BallBaseController* ball = balls ? balls->CurrentBallController() : nullptr;
    return ball && ball->IsScreenGuradedFlag;
}

// Runs only while waiting or moving, so the stamp's own length comes on top: a 5 s interval and a
// 2.2 s stamp start stamps at least 7.2 s apart. The timer is reset before Attack, ready for the
// return.
void EnemyStamperController::UpdateStampIntervalTimer(float deltaTime) {
    const IBattleDirector* director = GameManager();
    if (isMovePaused || isPaused || (director && director->CurrentGameState() == FlowStates::SpecialShotPerformance)) return;
    stampIntervalTimeController.Update(deltaTime);
    if (!stampIntervalTimeController.finished) return;
    stampIntervalTimeController.Reset(StampInterval);
    Attack();
}

void EnemyStamperController::UpdateWait(float deltaTime) {
    EnemyStamperBase::UpdateWait(deltaTime);
    // The base update may have changed the state; counting on regardless could start an attack out
    // of the new one.
    if (IsState(ObjectState::Wait)) UpdateStampIntervalTimer(deltaTime);
}

void EnemyStamperController::UpdateMove(float deltaTime) {
    EnemyStamperBase::UpdateMove(deltaTime);
    if (IsState(ObjectState::Move)) UpdateStampIntervalTimer(deltaTime);
}

void EnemyStamperController::Wait() {
    // A hit during a stamp returns to the stamp.
    if (stampState != StampState::Idle && !IsDown()) {
        Attack();
        return;
    }
    EnemyStamperBase::Wait();
}

void EnemyStamperController::Move() {
    if (stampState != StampState::Idle && !IsDown()) {
        Attack();
        return;
    }
    EnemyStamperBase::Move();
}

void EnemyStamperController::FillKindRecord(StamperInterruptedData& r) {
    r.originalPosition = {originalPosition.x, originalPosition.y, originalPosition.z};
    r.originalHeight = originalHeight;
    r.stampIntervalTime = stampIntervalTimeController.length;
    r.stampIntervalTimer = stampIntervalTimeController.time;
    r.stampState = static_cast<int32_t>(stampState);
    // The flag tells a stamp without a timer from one whose timer stands at zero.
    r.isStampTimeController = stampTimeController.has_value();
    if (stampTimeController) {
        r.stampTime = stampTimeController->length;
        r.stampTimer = stampTimeController->time;
    }
}

void EnemyStamperController::SetInterruptedData() {
    EnemyStamperBase::SetInterruptedData();
    MakeWaitSequencer();
    // The kind's record holds no step times, so they come from the row again, ahead of the early
    // return below.
    ReadStepTimes();
    if (!kindRecord) return;
    const StamperInterruptedData& r = *kindRecord;
    StampInterval = r.stampIntervalTime;
    stampIntervalTimeController.Reset(r.stampIntervalTime);
    // A fresh timer of the recorded length is advanced by the recorded time in one step, which
    // restores its progress. The stamp timer below is rebuilt the same way.
    stampIntervalTimeController.Update(r.stampIntervalTimer);
    if (r.originalPosition.size() == 3) originalPosition = Engine::Vector3(r.originalPosition[0], r.originalPosition[1], r.originalPosition[2]);
    originalHeight = r.originalHeight;
    // A number outside the four steps, such as 7, falls back to Idle instead of becoming an
    // invalid enum value.
    stampState = r.stampState >= 0 && r.stampState <= 3 ? static_cast<StampState>(r.stampState) : StampState::Idle;
    stampTimeController.reset();
    if (r.isStampTimeController) {
        stampTimeController.emplace();
        stampTimeController->Reset(r.stampTime);
        stampTimeController->Update(r.stampTimer);
    }
    PlayStepClip();
}

void EnemyStamperController::ChangeInterruptedObjectState() {
    const ObjectState recorded =
        kindRecord ? static_cast<ObjectState>(kindRecord->objectState) : ObjectState::Invalid;
    if (recorded == ObjectState::Move) {
        // Calls the base directly, because this class's own Move would turn into an attack if the
        // restored step is not idle.
        EnemyStamperBase::Move();
    } else if (recorded == ObjectState::Attack) {
        // With a step restored, the attack entry continues it; with an idle one it starts a new
        // drop.
        Attack();
    } else {
        EnemyStamperBase::ChangeInterruptedObjectState();
    }
}

}  // namespace Ovani::Battle
