#pragma once
// What the player characters and their control read of, and tell, the battle flow that the room
// never carries. Provided by the director; a world without it plays with the defaults below.
namespace Ovani::Battle::Ports {

class IPlayerChangeFlow {
public:
    virtual ~IPlayerChangeFlow() = default;
    // The entrance of the solo player has ended: the player change is finished.
    virtual void set_isFinishPlayerChange(bool finished) = 0;
    // Which sound the stage's change event plays: the bump when the turn passes without a touch.
    virtual void SetPlayerChangeTouchSE(bool isNotTouch) = 0;
};

class IPlayerControlFlags {
public:
    virtual ~IPlayerControlFlags() = default;
    // The battle screen's automatic move (on by default).
    virtual bool isEasyPlayerMode() const = 0;
    // A special ball that takes the aim away for its moment switches it off and back.
    virtual void set_isEasyPlayerMode(bool on) = 0;
    // The support item that widens the Just range applies.
    virtual bool isJustHitRangeUp() const = 0;
    // Developer switch: every judgement counts as Just.
    virtual bool isDebugSupportItemJustHit() const = 0;
    // The union vorch performance is running: touches are not taken.
    virtual bool IsUnionVorch() const = 0;
    // Outside the tutorial battle always; in it, the tutorial script's leave to run and to swing.
    virtual bool IsTutorialMoveOk() const = 0;
    virtual bool IsTutorialSwingOk() const = 0;
    // A ball returned in the tutorial battle (the script counts the returns it asks for).
    virtual void IncTutorialReturnCount(bool isFlick) = 0;
    // In the tutorial battle, a touch that began, or a paused touch that ended (a flick or not):
    // the script goes on when its step waits for that input.
    virtual void TutorialNextStep() = 0;
    virtual void TutorialNextStepFlick() = 0;
};

class IPlayerEventFlow {
public:
    virtual ~IPlayerEventFlow() = default;
    // How long the union vorch attack waits before its ball starts.
    virtual float BallBeginWaitTime() const = 0;
    // The ball's last minute is running.
    virtual bool isLastminute() const = 0;
    // The quest hides the navigation character.
    virtual bool IsHideEventCharacter() const = 0;
    // The deck's hit points are in the warning range (the entrance voice then cheers the deck on).
    virtual bool IsWarningDeckHp() const { return false; }
    // The character's special-shot aura began (true) or ended: while the tutorial's special-shot
    // step runs, the director's shot controller takes touches only with the aura on.
    virtual void TutorialSpecialShotEffect(bool isPlaying) = 0;
};

}  // namespace Ovani::Battle::Ports
