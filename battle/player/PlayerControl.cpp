/*
 * Turns touches and frame ticks into the runs and swings of one character. TouchEvent drops
 * touches outside the player's turn and sends the rest to the normal or the paused dispatch. A
 * beginning touch sets isBeginDrag, without which a later drag does nothing and a release only
 * cancels. A release runs through CancelDrag, EndDrag and Judge, which lists the balls hit and
 * hands them to AttackPlayer. The two lock timers are set after a returned ball, tested by the
 * move and swing checks, and cleared in Update, which therefore has to run for a lock to end.
 */
#include "battle/player/PlayerControl.h"

#include <cmath>

#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/field/FieldIds.h"
#include "battle/player/GameCameraGround.h"
#include "battle/player/JudgeGuideController.h"
#include "battle/player/PlayerBaseController.h"
#include "battle/player/PlayerManager.h"
#include "battle/ports/PlayerFlowPorts.h"
#include "battle/ports/PlayerPresentationPorts.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "net/ports/BattlePorts.h"
#include "net/ports/SkillPorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani {

namespace Rules = Battle::SwingRules;
namespace Ports = Network::Ports;

namespace {

// The manager is itself the PlayerTuning, so its values are read live through the reference;
// without a manager the default-built tuning stands in, and callers need no null check.
const PlayerTuning& Tuning() {
    static const PlayerTuning defaults;
    const PlayerManager* m = PlayerManager::Instance();
    return m ? static_cast<const PlayerTuning&>(*m) : defaults;
}

Battle::Ports::IPlayerControlFlags* FlagsOf(const PlayerBaseController& p) {
    return p.sceneObject()->world().Find<Battle::Ports::IPlayerControlFlags>();
}
// Read-only view for the checks; FlagsOf is for the calls that advance the tutorial or count
// returns. Both give null when the world holds no such port, and callers then take the
// unrestricted path.
const Battle::Ports::IPlayerControlFlags* Flags(const PlayerBaseController& p) { return FlagsOf(p); }

Battle::Ports::IPlayerControlGuide* Guide(const PlayerBaseController& p) {
    return p.sceneObject()->world().Find<Battle::Ports::IPlayerControlGuide>();
}

// A time of exactly zero means no lock. The Init methods assign only when a timer comes back, so a
// zero time leaves a lock that is already running as it is instead of ending it.
std::optional<Framework::Utility::TimeController> LockOf(float time) {
    if (time == 0.0f) return std::nullopt;
    return Framework::Utility::TimeController(time, false, 0.0f);
}

}  // namespace

// --- locks ---------------------------------------------------------------------------------------

void PlayerControl::InitAnimationCancelTimer(JudgeID judge) {
    if (auto t = LockOf(Tuning().GetAnimationCancelTime(judge))) animationCancelTimer = t;
}
void PlayerControl::InitAnimationCancelTimerFirstShot() {
    if (auto t = LockOf(Tuning().animationCancelTimeFirstShot)) animationCancelTimer = t;
}
void PlayerControl::InitAnimationCancelTimeContinuousAttack() {
    if (auto t = LockOf(Tuning().animationCancelTimeContinuousAttack)) animationCancelTimer = t;
}
void PlayerControl::InitAttackCancelTimer(JudgeID judge) {
    if (auto t = LockOf(Tuning().GetAttackCancelTime(judge))) attackCancelTimer = t;
}
void PlayerControl::InitAttackCancelTimerFirstShot() {
    if (auto t = LockOf(Tuning().attackCancelTimeFirstShot)) attackCancelTimer = t;
}
void PlayerControl::InitAttackCancelTimeContinuousAttack() {
    if (auto t = LockOf(Tuning().attackCancelTimeContinuousAttack)) attackCancelTimer = t;
}

// A lock counts as held while its optional has a value, whatever time is left in it. Finger runs
// and the automatic move both pass this check, so a new reason to hold the character belongs here.
bool PlayerControl::IsMovePlayer() const {
    if (attackCancelTimer || animationCancelTimer || player->IsCheckContinuousAttack()) return false;
    return !player->IsState(ObjectState::Damage) && !player->IsState(ObjectState::Dead) && !player->IsState(ObjectState::Event);
}

// Decides whether a ball already judged as hit may be returned: its controlInvalidTimer must stand
// at exactly zero, the ball must not be dead, and the character must not be in a continuous
// attack.
bool PlayerControl::IsJudgeCollision(const BallBaseController& ball) const {
    return ball.controlInvalidTimer == 0.0f && !player->IsState(ObjectState::ContinuousAttack) &&
           !ball.IsState(ObjectState::Dead);
}

bool PlayerControl::IsTutorialMoveOk() const {
    const Battle::Ports::IPlayerControlFlags* flags = Flags(*player);
    return !flags || flags->IsTutorialMoveOk();
}

bool PlayerControl::IsTutorialSwingOk() const {
    const Battle::Ports::IPlayerControlFlags* flags = Flags(*player);
    return !flags || flags->IsTutorialSwingOk();
}

bool PlayerControl::IsResetRotation() const {
    return !player->IsState(ObjectState::Attack) && !player->IsState(ObjectState::ContinuousAttack);
}

// --- touches -------------------------------------------------------------------------------------

void PlayerControl::TouchEvent(const TouchParameter& p) {
    // Three separate pause flags are in play: the manager's picks the dispatch here, the
    // character's own stops BeganDrag, and this control's isPaused stops EndDrag and Update.
    const Ports::IBattleDirector* director = player->GameManager();
    const Battle::Ports::IPlayerControlFlags* flags = Flags(*player);
    if (!director || !director->IsMyTurn() || (flags && flags->IsUnionVorch())) return;
    const PlayerManager* manager = PlayerManager::Instance();
    if (manager && manager->IsPaused()) {
        PausedDispatch(p);
        return;
    }
    // Tested after the pause branch on purpose of order: while paused, a touch on the UI still
    // reaches PausedDispatch and can advance the tutorial.
    if (p.IsOnUI) return;
    NormalDispatch(p);
}

void PlayerControl::NormalDispatch(const TouchParameter& p) {
    // Cleared on each touch, so it stays true only while the latest one is Stationary.
    // currentGesture keeps the last dispatched gesture, while gesture is filled only during a
    // swing.
    isStationary = false;
    currentGesture = p.Gesture;
    switch (p.Gesture) {
        case TouchGesture::Began: BeganDragMoveTypeJoyStick(p); break;
        case TouchGesture::Tap:
        case TouchGesture::Flick: CancelDrag(p); break;
        case TouchGesture::Drag: Drag(p); break;
        case TouchGesture::Stationary: Stationary(p); break;
        default: Cancel(); break;
    }
}

void PlayerControl::PausedDispatch(const TouchParameter& p) {
    switch (p.Gesture) {
        case TouchGesture::Began: PausedBeganDrag(); break;
        case TouchGesture::Tap:
        case TouchGesture::Flick: PausedCancelDrag(p); break;
        case TouchGesture::Drag: break;
        case TouchGesture::Stationary:
            // A held finger sets only the flags here; no run is sent and the stick's vector stays
            // as it was.
            isDrag = true;
            isStationary = true;
            break;
        default: Cancel(); break;
    }
}

void PlayerControl::BeganDrag(const TouchParameter& p) {
    if (player->isPaused) return;
    if (auto* flags = FlagsOf(*player)) flags->TutorialNextStep();
    isBeginDrag = true;
    player->set_DragDirection(Engine::Vector2());
    player->set_IsDragDirection(false);
    beginDragPosition = p.Position;
}

void PlayerControl::BeganDragMoveTypeJoyStick(const TouchParameter& p) {
    BeganDrag(p);
    InitGesture();
}

void PlayerControl::Stationary(const TouchParameter& p) {
    isDrag = true;
    isStationary = true;
    // A resting finger sends its run target again, so a held touch keeps the character running.
    // Unlike DragMove this neither shifts the stick's centre nor raises IsDragDirection.
    if (isBeginDrag && IsTutorialMoveOk()) {
        dragPosition = p.Position;
        player->set_DragDirection(beginDragPosition - dragPosition);
        MoveToFinger(p);
    }
}

void PlayerControl::Drag(const TouchParameter& p) {
    if (IsTutorialMoveOk()) DragMove(p);
}

void PlayerControl::CancelDrag(const TouchParameter& p) {
    if (!isBeginDrag) {
        Cancel();
        return;
    }
    endDragPosition = p.Position;
    // EndDrag comes before InitFlag, so the judging and the swing still see the drag as begun.
    EndDrag(p);
    InitFlag();
}

void PlayerControl::PausedBeganDrag() { isBeginDrag = true; }

void PlayerControl::PausedCancelDrag(const TouchParameter& p) {
    if (!isBeginDrag) {
        Cancel();
        return;
    }
    endDragPosition = p.Position;
    InitFlag();
    // A paused touch may be the one the tutorial's instruction waits for.
    auto* flags = FlagsOf(*player);
    if (!flags) return;
    // The step is advanced on release, not on touch down, because only then is it known whether
    // the gesture was a flick or a tap.
    if (p.Gesture == TouchGesture::Flick) {
        flags->TutorialNextStepFlick();
    } else {
        flags->TutorialNextStep();
    }
}

void PlayerControl::InitFlag() {
    isBeginDrag = false;
    isDrag = false;
}

void PlayerControl::StopPlayer() { player->set_isMoveContinue(false); }

void PlayerControl::DragMove(const TouchParameter& p) {
    const Ports::IBattleDirector* director = player->GameManager();
    if (player->IsCheckContinuousAttack() || !director || !director->isPlay() || !isBeginDrag) return;
    dragPosition = p.Position;
    // The vector runs from the finger back to the centre, opposite to the pull. With the centre at
    // (0, 0), the finger at (150, 0) and a radius of 100, v is (-150, 0) and the centre moves 50
    // to (50, 0), leaving a drag direction of (-100, 0).
    const Engine::Vector2 v = beginDragPosition - dragPosition;
    const float length = v.magnitude();
    const float radius = Tuning().moveOffsetMax;
    // The stick's centre follows the finger, never farther than the stick's radius behind it.
    if (length > radius) beginDragPosition -= v.normalized() * (length - radius);
    player->set_DragDirection(beginDragPosition - dragPosition);
    player->set_IsDragDirection(true);
    if (auto* guide = Guide(*player)) guide->PlayerControlGuideDrag(beginDragPosition, dragPosition);
    MoveToFinger(p);
}

Engine::Vector3 PlayerControl::GroundUnder(const Engine::Vector2& screen) const {
    return GroundUnderScreenPoint(player->sceneObject()->world(), screen);
}

void PlayerControl::MoveToFinger(const TouchParameter& p) {
    const Ports::IBattleDirector* director = player->GameManager();
    if (!director || !director->isPlay() || !IsMovePlayer()) return;
    Engine::Vector3 target = GroundUnder(p.Position);
    // The ground point gives only x and z; keeping the character's own height stops the run from
    // lifting or sinking it.
    target.y = player->position().y;
    AppNetworkManager::Of(player->sceneObject()->world()).PlayerMove(target, Engine::Vector3(), true);
}

void PlayerControl::EndDrag(const TouchParameter& p) {
    const Ports::IBattleDirector* director = player->GameManager();
    if (isPaused || !director || !director->isPlay()) return;
    // Judging comes first, then the drag guide is taken down and the tap shown. When the battle is
    // not in play, neither happens.
    Judge(p);
    if (auto* guide = Guide(*player)) {
        guide->PlayerControlGuideDragCancel();
        guide->PlayerControlGuideTap(p.Position);
    }
}

void PlayerControl::Judge(const TouchParameter& p) {
    // During a continuous attack a release only asks for the next blow; no ball is judged and the
    // hit list keeps its former content.
    if (player->IsCheckContinuousAttack()) {
        player->set_IsContinuousAttack(true);
        return;
    }
    hitBallLists.clear();
    Battle::JudgeGuideController* guide = player->judgeGuideController.get();
    if (!guide) return;
    const Battle::Ports::IPlayerControlFlags* flags = Flags(*player);
    const bool tapOrFlick = p.Gesture == TouchGesture::Tap || p.Gesture == TouchGesture::Flick;
    if (BallManager* balls = BallManager::Instance()) {
        for (BallBaseController* ball : balls->BallsNow()) {
            if (!ball->IsTouchEvent()) continue;  // only the balls the racket may return
            // Reset before the test, so a ball out of reach ends as Invalid and does not carry a
            // judgement from an earlier release.
            ball->set_judgeID(JudgeID::Invalid);
            JudgeID judged = guide->CheckCollision(ball->position(), ball->GetRadius());
            if (judged == JudgeID::None) continue;
            hitBallLists.push_back(ball);
            // Support is applied after misses have been skipped, so it can change the grade of a
            // hit but never turn a miss into one.
            judged = Rules::ApplySupport(judged, flags && flags->isJustHitRangeUp(), flags && flags->isDebugSupportItemJustHit());
            const Rules::BallRates rates = Rules::RatesOf(judged, tapOrFlick);
            // AttackPlayer reads this judgement back from the ball for the piercing return and the
            // lock times, so it has to be stored before the swing.
            ball->set_judgeID(judged);
            ball->judgeRate = rates.judgeRate;
            ball->justSpeedRate = rates.justSpeedRate;
            // A full-strength Just starts the abilities that wait for one.
            if (judged == JudgeID::Just && tapOrFlick) {
                if (auto* abilities = player->sceneObject()->world().Find<Ports::IAbilityManager>()) {
                    abilities->StartAbilityTimer(Ports::kAbilityTriggerJustShot);
                }
            }
        }
    }
    if (!hitBallLists.empty()) {
        AttackPlayer(p);
    } else {
        // A swing at nothing still plays, aimed at the current ball if there is one, with a zero
        // angle. It starts no lock, and the continued run is stopped even when the swing itself is
        // refused.
        if (IsTutorialSwingOk() && !animationCancelTimer) {
            Ports::IBall* current = nullptr;
            if (auto* balls = player->sceneObject()->world().Find<Ports::IBallManager>()) current = balls->CurrentBall();
            player->Attack(p.Gesture == TouchGesture::Flick, current, 0.0f);
        }
        StopPlayer();
    }
    player->set_DragDirection(Engine::Vector2());
    player->set_IsDragDirection(false);
    // Asked after the swing, so a character now in an attack state keeps the facing of that swing;
    // any other is turned straight ahead.
    if (IsResetRotation()) player->SetForceRotation(Engine::Quaternion::identity());
    gesture = TouchGesture::None;
}

void PlayerControl::AttackPlayer(const TouchParameter& p) {
    gesture = p.Gesture;
    // Read once before the loop, because returning the first ball starts the lock. Testing the
    // timer anew would refuse the second of two balls hit by the same release.
    const bool locked = animationCancelTimer.has_value();
    const PlayerTuning& tuning = Tuning();
    for (BallBaseController* ball : hitBallLists) {
        if (!IsJudgeCollision(*ball)) {
            if (!locked) player->Attack(false, ball, 0.0f);
            continue;
        }
        const bool flick = gesture == TouchGesture::Flick;
        // Both finger positions are projected onto the ground first, so a flick's angle is
        // measured on the field and not on the screen. A tap has no direction of its own and works
        // from the ball's forward, with a separate limit.
        const float angle = flick ? Rules::FlickHitAngle(GroundUnder(p.LastMovePosition()), GroundUnder(p.Position), tuning.limitAngle)
                                  : Rules::TapHitAngle(ball->forward(), tuning.limitAngleTap);
        ball->hitAngle = angle;
        player->Attack(flick, ball, angle);
        // The swing sends the ball back at its judgement's speed (a Just one piercing); the return
        // clears the judgement. Under the animation lock the swing plays and returns nothing.
        if (!locked) {
            if (auto* flags = FlagsOf(*player)) flags->IncTutorialReturnCount(flick);
            if (ball->judgeID() == JudgeID::Just) ball->InitTransfix();
            // The character is held in its swing for the judgement's time before it moves or
            // swings again.
            const JudgeID judged = ball->judgeID();
            // Locks start only when the ball was really returned; a refused return leaves the
            // character free. Their times come from the copied judgement, since the ball no longer
            // holds it.
            if (ball->ReturnBall(angle, 0, flick)) {
                InitAnimationCancelTimer(judged);
                InitAttackCancelTimer(judged);
            }
            if (flick) {
                // Uses the touch's BeginPosition, because beginDragPosition may have been pulled
                // along by DragMove.
                if (auto* guide = Guide(*player)) guide->PlayerControlGuideFlick(p.BeginPosition, p.Position);
            }
        }
        gesture = TouchGesture::None;
    }
}

// Drops the drag and the facing but leaves the locks running, so cancelling a touch cannot shorten
// the hold after a swing.
void PlayerControl::Cancel() {
    player->set_isMoveContinue(false);
    player->SetForceRotation(Engine::Quaternion::identity());
    player->set_DragDirection(Engine::Vector2());
    player->set_IsDragDirection(false);
    InitFlag();
    InitGesture();
}

// --- per frame -----------------------------------------------------------------------------------

bool PlayerControl::AutoMoveToBall(float deltaTime) {
    isAutoMoveOK = false;
    const Ports::IBattleDirector* director = player->GameManager();
    const Battle::Ports::IPlayerControlFlags* flags = Flags(*player);
    const bool easy = !flags || flags->isEasyPlayerMode();
    // A finger on the stick, a swing in progress or a turn that is not the player's outranks the
    // automatic move. Without the flags port, easy mode is taken as on.
    if (player->IsState(ObjectState::Attack) || player->isDragDirection || !director || !director->IsMyTurn() || !easy ||
        !director->isPlay()) {
        return false;
    }
    BallManager* balls = BallManager::Instance();
    BallBaseController* ball = balls ? balls->CurrentBallController() : nullptr;
    // A ball already dead (taken off the field by a skill) is followed no more.
    if (!ball || ball->IsWarping() || ball->IsState(ObjectState::Dead) || !IsMovePlayer()) return false;
    // From here a false result has one meaning: the ball is flying away. Update pairs it with this
    // flag to choose the walk to the middle; the earlier exits leave the flag false, so nothing
    // moves.
    isAutoMoveOK = true;
    // Tuned so, the character does not follow a ball on its way to the enemies.
    if (Tuning().isAutoMoveBallDirection && ball->speed.z > 0.0f) return false;
    // The distance is signed: a ball at x 3 and a character at x 1 give 2, a step toward positive
    // x.
    AutoMoveStep(ball->position().x - player->position().x, deltaTime);
    return true;
}

// Chasing the ball and walking to the middle share the one autoMove state. It has no lock check of
// its own; both callers reach it only after IsMovePlayer has agreed.
void PlayerControl::AutoMoveStep(float dx, float deltaTime) {
    const PlayerTuning& tuning = Tuning();
    Rules::AutoMove::Tuning t;
    t.startDistance = tuning.autoMoveStartDistance;
    t.endDistance = tuning.autoMoveEndDistance;
    t.startDelay = tuning.autoMoveStartDelayTime;
    t.rampTime = tuning.autoMoveTime;
    t.moveOffsetMax = tuning.moveOffsetMax;
    const Rules::AutoMove::Step step = autoMove.Update(dx, deltaTime, t);
    switch (step.action) {
        case Rules::AutoMove::Action::Run:
            player->set_DragDirection(Engine::Vector2(step.dragX, 0.0f));
            AppNetworkManager::Of(player->sceneObject()->world())
                .PlayerMove(player->position() + Engine::Vector3(step.targetX, 0.0f, 0.0f), Engine::Vector3(), true);
            break;
        case Rules::AutoMove::Action::End:
            // Skipped once the character is waiting, so repeated End steps do not restart the
            // wait.
            if (!player->IsState(ObjectState::Wait)) {
                player->SetForceRotation(Engine::Quaternion::identity());
                player->StopHandUp(true);
                player->nextRotation = Engine::Quaternion::identity();
                player->Wait();
            }
            break;
        default: break;
    }
}

void PlayerControl::Update(float deltaTime) {
    // A paused control also freezes both locks; they go on from the same point afterwards.
    if (isPaused) return;
    // Tuned so, a character with no ball to follow walks back to its place in the middle.
    if (!AutoMoveToBall(deltaTime) && isAutoMoveOK && Tuning().isAutoMoveIdleMoveCenter) {
        AutoMoveStep(Tuning().defaultPlayerPosition.x - player->position().x, deltaTime);
    }
    // Runs after the automatic move, so a lock that ends in this frame still blocks this frame's
    // step. A finished timer must be emptied, not just left finished, because the checks look only
    // at whether one is present.
    for (auto* timer : {&animationCancelTimer, &attackCancelTimer}) {
        if (!*timer) continue;
        (*timer)->Update(deltaTime);
        if ((*timer)->IsFinish()) timer->reset();
    }
}

}  // namespace Ovani
