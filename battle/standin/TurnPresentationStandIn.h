/*
 * Stands behind several presentation interfaces at once and answers them from memory: commands
 * become log lines, and some also set a plain public field. The two queries, the soul count and
 * the enemy attack event, read those fields back, so what the battle set earlier is what it gets
 * later. Nothing happens over time: a warning or a shake that was started has no end of its own
 * here.
 */
#pragma once
// The start-of-turn and performance parts of the item manager, the battle screen, the stage and
// the cameras until they are built: every request is recorded as a line "Name(args)", with the state a
// test reads back.
#include <string>
#include <vector>

#include "battle/ports/TurnPresentationPorts.h"
#include "battle/standin/CallLog.h"

namespace Ovani::Battle {

// One object implements all seven interfaces, so requests made through different ones share a
// single log and their relative order can be checked. The fields are public and can also be set
// directly, which changes what the queries answer without leaving a line.
class TurnPresentationRecorder final : public BattlePorts::IUnionSoulCount,
                                       public BattlePorts::ITurnStartScreen,
                                       public BattlePorts::IStageGuideLine,
                                       public BattlePorts::ITurnCameras,
                                       public BattlePorts::ITurnHaptics,
                                       public BattlePorts::IPerformancePresentation,
                                       public BattlePorts::IWaveClearScreen {
public:
    // Grows with each recorded request; no method of the recorder empties it.
    CallLog calls;
    int appearUnionSoulCount = 0;
    bool gameStartUiVisible = false;
    bool gameOverCameraActive = false;
    bool enemyAttackEventActive = false;

    void ResetAppearUnionSoulCount() override;
    int32_t AppearUnionSoulCount() const override { return appearUnionSoulCount; }
    // Negative counts are stored as 0, so -3 reads back as 0. No line is recorded for this call.
    void SetAppearUnionSoulCount(int32_t count) override { appearUnionSoulCount = count < 0 ? 0 : count; }
    void StartScreenWarning() override { calls.push_back("StartScreenWarning()"); }
    void StopScreenWarning() override { calls.push_back("StopScreenWarning()"); }
    void HidePlayerChangePanel() override { calls.push_back("HidePlayerChangePanel()"); }
    void SetVisibleGameStartUI(bool visible) override;
    void BeginGuideLine() override { calls.push_back("BeginGuideLine()"); }
    void SetActiveGameOverCamera(bool active) override;
    bool IsActiveEnemyAttackEvent() const override { return enemyAttackEventActive; }
    void SetActiveEnemyAttackEvent(bool active) override;
    void InitGameCamera() override { calls.push_back("InitGameCamera()"); }
    void ShakeGameCamera() override { calls.push_back("ShakeGameCamera()"); }
    // "ShakeGameCamera(duration,velocity,interval,vx,vy,vz,rx,ry,rz)"
    void ShakeGameCamera(const BattlePorts::CameraShake& shake) override;
    // Stays 0 until the first SetNextFieldOfView, so 0 can mean that no view was asked for.
    float nextFieldOfView = 0.0f;
    void SetNextFieldOfView(float fieldOfView) override;
    void Vibrate(int32_t vibrationType) override { calls.Append("Vibrate({})", vibrationType); }
    bool screenGuard = false;
    // Starts true, unlike the other flags: the stage counts as shown until a request hides it.
    bool stageVisible = true;
    void SetScreenGuard(bool enabled) override;
    void ShowTapEffect(BattlePorts::PerformanceTapEffect effect) override;
    void SetVisibleStage(bool visible) override;
    void SetVisibleReturnShotButton(bool visible) override;
    void SetVisibleUnionVorchButton(bool visible) override;
    bool specialShotEffect = false;
    void SetTurnCharacterSpecialShotEffect(bool active) override;
    void ClearComboUI() override { calls.push_back("ClearComboUI()"); }
    void SetVisibleWaveCount(bool visible) override;
    void SetPlayerListShotMode(bool isShotMode) override;
    void HideTutorialPlayGuide() override { calls.push_back("HideTutorialPlayGuide()"); }
};

}  // namespace Ovani::Battle
