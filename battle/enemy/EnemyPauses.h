#pragma once
// The enemies' pauses as their manager holds them: the movement pause with one reason bit per
// requester (movement comes back only when every reason is gone), and the active-skill pause that
// freezes play while an enemy performs a big attack. Active-skill pauses may nest; their start
// and end are carried out at the end of the manager's physics pass, so that the balls, bullets,
// scene tone and enemy movement all change in the same step.
#include <cstdint>

#include "battle/ports/StageEventPorts.h"

namespace Ovani::Battle {

// The requesters of a movement pause (the same bits as the director's scene-tone requesters).
enum class EnemyPauseBit : uint32_t { None = 0, SpecialShot = 1, Skill = 2, BallSkill = 4, EnemySkill = 8 };

class EnemyMovePause {
public:
    GameEffectLayer gameEffectLayer;
    bool isMovePaused = false;
    bool IsMovePaused() const { return isMovePaused; }
    // Sets the reason; the enemies' movement stops.
    void MovePaused(uint32_t bitType);
    // Clears the reason; whether the enemies' movement comes back (no reason left).
    bool MoveUnPaused(uint32_t bitType);
};

// What the active-skill pause holds still and darkens.
class IActiveSkillPauseTargets {
public:
    virtual ~IActiveSkillPauseTargets() = default;
    virtual void SetInteractablePlayButton(bool interactable) = 0;
    virtual void PlayerControlGuideDragCancel() = 0;
    virtual void PauseBalls() = 0;
    virtual void ResetBallsPaused() = 0;
    virtual void SetPlayLifeStop(bool stop) = 0;
    virtual void SetPlayerSkillPause(bool pause) = 0;
    virtual void StartDarkenOrLighten3DScene(float start, float end, float time, uint32_t bitType) = 0;
    virtual void ResetDarkenOrLighten3DScene() = 0;
    // The event camera on for the pause; false, and nothing done, while another performance runs
    // it (a room client may hear a performance and an enemy's attack overlap that the turn
    // player's client played one after the other): that one ends it.
    virtual bool StartLayerSelectiveEventCamera() = 0;
    virtual void EndLayerSelectiveEventCamera() = 0;
    virtual void MovePausedAll(uint32_t bitType) = 0;
    virtual void MoveUnPausedAll(uint32_t bitType) = 0;
};

class EnemyActiveSkillPause {
public:
    static constexpr float ActiveSkillBgToneDarkFactor = 0.22f;
    static constexpr float ActiveSkillBGToneUpdateDuration = 0.2f;

    bool IsActiveSkillPaused = false;
    bool IsActiveSkillPausedStartRequest = false;
    bool IsActiveSkillPausedExitRequest = false;
    int32_t pauseCountActiveSkill = 0;
    // The pause turned the event camera on, and so turns it off.
    bool ownsEventCamera = false;

    // An attack begins: the first one asks for the pause (the play button goes at once).
    void StartActiveSkillPause(IActiveSkillPauseTargets& targets);
    // An attack ends: the last one lightens the scene again.
    void StopActiveSkillPause(IActiveSkillPauseTargets& targets);
    // An attack is released: once no attack holds the pause, play comes back at the next step.
    void ExitActiveSkillPause();
    // The player change begins: whatever is held ends at once.
    void ResetActiveSkillPaused(IActiveSkillPauseTargets& targets);
    // The end of the physics pass: a start request is carried out before an exit request.
    void UpdateActiveSkillPause(IActiveSkillPauseTargets& targets);

private:
    void ActiveSkillPausedExit(IActiveSkillPauseTargets& targets);
};

}  // namespace Ovani::Battle
