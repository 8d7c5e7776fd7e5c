#pragma once
// What the start of a battle and the break cut between turns ask of the item manager, the battle
// screen, the stage background and the turn's cameras beyond the opening's own ports. Each is
// found through the world; a world without one starts and changes turns with nothing shown.
#include <cstdint>

namespace Ovani::BattlePorts {

// The union souls that have appeared this battle (a resumed battle restores the count; a new
// one starts it from nothing).
class IUnionSoulCount {
public:
    virtual ~IUnionSoulCount() = default;
    virtual void ResetAppearUnionSoulCount() = 0;
    // The union souls that have appeared in the battle, kept across a resume.
    virtual int32_t AppearUnionSoulCount() const = 0;
    virtual void SetAppearUnionSoulCount(int32_t count) = 0;
};

// The battle screen's parts the start of a turn puts away: the deck HP warning, the panel of
// the player change (its wave result) and the game-start UI (the enemy-skill information, the
// return-shot and union vorch buttons and the wave count, shown and hidden together).
class ITurnStartScreen {
public:
    virtual ~ITurnStartScreen() = default;
    virtual void StartScreenWarning() = 0;
    virtual void StopScreenWarning() = 0;
    virtual void HidePlayerChangePanel() = 0;
    virtual void SetVisibleGameStartUI(bool visible) = 0;
};

// The battle screen's parts a cleared wave puts away: the combo counter, the wave count (shown
// and hidden with the return-shot and union vorch buttons), the player list's shot mode and the
// tutorial's play guide.
class IWaveClearScreen {
public:
    virtual ~IWaveClearScreen() = default;
    virtual void ClearComboUI() = 0;
    virtual void SetVisibleWaveCount(bool visible) = 0;
    virtual void SetPlayerListShotMode(bool isShotMode) = 0;
    virtual void HideTutorialPlayGuide() = 0;
};

// The stage's line that guides the turn player's shot.
class IStageGuideLine {
public:
    virtual ~IStageGuideLine() = default;
    virtual void BeginGuideLine() = 0;
};

// A shake of the game camera: how long, how hard and how often it moves, its speed along each
// axis and the range of its random offsets.
struct CameraShake {
    float duration = 0.0f, velocity = 0.0f, interval = 0.0f;
    float velocityX = 0.0f, velocityY = 0.0f, velocityZ = 0.0f;
    float insideUnitRangeX = 0.0f, insideUnitRangeY = 0.0f, insideUnitRangeZ = 0.0f;
};

// The cameras of the turn's events: the game-over camera of a turnover, the enemy-attack
// event's camera and the game camera they hand back to.
class ITurnCameras {
public:
    virtual ~ITurnCameras() = default;
    virtual void SetActiveGameOverCamera(bool active) = 0;
    virtual bool IsActiveEnemyAttackEvent() const = 0;
    virtual void SetActiveEnemyAttackEvent(bool active) = 0;
    virtual void InitGameCamera() = 0;
    // The game camera's own default shake, without its vertical axis (a just-hit shot leaves).
    virtual void ShakeGameCamera() = 0;
    // The game camera shakes with these values (a ball's hit on an enemy).
    virtual void ShakeGameCamera(const CameraShake& shake) = 0;
    // The field of view the game camera turns to (the aim's pull widens it; the shot's release
    // brings it back).
    virtual void SetNextFieldOfView(float fieldOfView) = 0;
};

// The device's haptic pulse for the turn player's own moments (the shot's release).
class ITurnHaptics {
public:
    virtual ~ITurnHaptics() = default;
    // One pulse of the device's strength `vibrationType` (0 light, 1 medium, 2 heavy).
    virtual void Vibrate(int32_t vibrationType) = 0;
};

// The tap effect a performance starts with.
enum class PerformanceTapEffect { ReturnShot, UnionVorch };

// The battle screen and the stage under the turn's performances: the screen guard that holds
// touches off while one plays, its tap effect, the stage hidden behind the union vorch's cut-in,
// the return-shot and union vorch buttons the tutorial brings in one by one, and the turn
// character's special-shot aura.
class IPerformancePresentation {
public:
    virtual ~IPerformancePresentation() = default;
    virtual void SetScreenGuard(bool enabled) = 0;
    virtual void ShowTapEffect(PerformanceTapEffect effect) = 0;
    virtual void SetVisibleStage(bool visible) = 0;
    virtual void SetVisibleReturnShotButton(bool visible) = 0;
    virtual void SetVisibleUnionVorchButton(bool visible) = 0;
    // The aura around the turn character while a special ball waits at its feet.
    virtual void SetTurnCharacterSpecialShotEffect(bool active) = 0;
};

}  // namespace Ovani::BattlePorts
