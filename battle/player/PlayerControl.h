#pragma once
// PlayerControl: the turn player's touches turned into what the character does: run, aim and
// swing. It never moves the character itself: a run becomes the room's PlayerMove, so every
// client starts the same Move state; the stick's vector is written into the character, which
// tells the others. A release judges each controlled ball against the judge guide locally and
// swings through the character's Attack. After a swing two locks hold the control a moment:
// the animation lock (no ball is returned, no move) and the attack lock (no move).
#include <optional>
#include <vector>

#include "battle/player/SwingRules.h"
#include "engine/core/RecycledFrames.h"
#include "engine/math/Vector.h"
#include "framework/TimeController.h"
#include "framework/input/TouchParameter.h"
#include "net/ports/BattleIds.h"

namespace Ovani {

class BallBaseController;
class PlayerBaseController;

class PlayerControl {
public:
    using TouchGesture = Framework::Touch::TouchGesture;
    using TouchParameter = Framework::Touch::TouchParameter;

    explicit PlayerControl(PlayerBaseController& player) : player(&player) {}

    void TouchEvent(const TouchParameter& parameter);
    void Update(float deltaTime);
    void Cancel();

    // Single cases of the dispatch, for callers that drive one gesture at a time.
    // Began: a drag begins at the finger (nothing while the character is paused).
    void BeganDrag(const TouchParameter& p);
    // Began as the dispatch takes it: a drag begins and no gesture is held.
    void BeganDragMoveTypeJoyStick(const TouchParameter& p);
    void Stationary(const TouchParameter& p);
    // Drag: the stick follows the finger when the tutorial lets the player run.
    void Drag(const TouchParameter& p);
    // Tap or Flick: the release of a begun drag judges and swings; without one, a cancel.
    void CancelDrag(const TouchParameter& p);
    // The same two while the players are paused: only the flags, and the tutorial's step.
    void PausedBeganDrag();
    void PausedCancelDrag(const TouchParameter& p);
    void InitFlag();
    void InitGesture() { gesture = TouchGesture::None; }
    // The run continued from the last move stops.
    void StopPlayer();

    void InitAnimationCancelTimer(JudgeID judge);
    void InitAnimationCancelTimerFirstShot();
    void InitAnimationCancelTimeContinuousAttack();
    void InitAttackCancelTimer(JudgeID judge);
    void InitAttackCancelTimerFirstShot();
    void InitAttackCancelTimeContinuousAttack();

    bool IsShotReturnOK() const { return !animationCancelTimer.has_value(); }
    bool IsMovePlayer() const;
    bool IsJudgeCollision(const BallBaseController& ball) const;
    bool IsResetRotation() const;
    // True outside the tutorial battle; in it, the script's leave to run or to swing.
    bool IsTutorialMoveOk() const;
    bool IsTutorialSwingOk() const;

    Engine::Vector2 BeginDragPosition() const { return beginDragPosition; }
    Engine::Vector2 DragPosition() const { return dragPosition; }
    bool IsBeginDrag() const { return isBeginDrag; }
    bool IsDrag() const { return isDrag; }
    bool IsStationary() const { return isStationary; }
    TouchGesture Gesture() const { return gesture; }
    TouchGesture CurrentGesture() const { return currentGesture; }
    bool IsPaused() const { return isPaused; }
    void set_IsPaused(bool value) { isPaused = value; }
    const Engine::RecycledFrames::Vector<BallBaseController*>& HitBallLists() const { return hitBallLists; }

private:
    void NormalDispatch(const TouchParameter& p);
    void PausedDispatch(const TouchParameter& p);
    void DragMove(const TouchParameter& p);
    void MoveToFinger(const TouchParameter& p);
    void EndDrag(const TouchParameter& p);
    void Judge(const TouchParameter& p);
    void AttackPlayer(const TouchParameter& p);
    bool AutoMoveToBall(float deltaTime);
    // One step of the automatic move toward a point dx to the side.
    void AutoMoveStep(float dx, float deltaTime);
    Engine::Vector3 GroundUnder(const Engine::Vector2& screen) const;

    PlayerBaseController* player;
    Engine::Vector2 beginDragPosition, dragPosition, endDragPosition;
    bool isBeginDrag = false, isDrag = false, isStationary = false, isPaused = false;
    std::optional<Framework::Utility::TimeController> animationCancelTimer, attackCancelTimer;
    TouchGesture gesture = TouchGesture::None;
    TouchGesture currentGesture = TouchGesture::None;
    // On recycled storage: every battle's player control lists the balls it judges.
    Engine::RecycledFrames::Vector<BallBaseController*> hitBallLists;
    Battle::SwingRules::AutoMove autoMove;
    bool isAutoMoveOK = false;
};

}  // namespace Ovani
