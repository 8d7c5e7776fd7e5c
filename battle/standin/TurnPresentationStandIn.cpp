/*
 * Turns each request into a text line in `calls` and, where the recorder has a field for it, keeps
 * the latest value to be read back. The line goes in first and the field changes after it; nothing
 * is drawn, moved or played here. The short overrides in the header append to the same log, so
 * lines from both places stand in call order.
 */
#include "battle/standin/TurnPresentationStandIn.h"

#include <cmath>

#include <fmt/format.h>

namespace Ovani::Battle {

namespace {
// Spells a flag as a word, so that a line reads `SetScreenGuard(true)`.
const char* B(bool v) { return v ? "true" : "false"; }
}  // namespace

// Shares its name with the overload without arguments; the nine values in the brackets tell the
// two apart in the log.
void TurnPresentationRecorder::ShakeGameCamera(const BattlePorts::CameraShake& s) {
    calls.Append("ShakeGameCamera({},{},{},{},{},{},{},{},{})", s.duration, s.velocity, s.interval, s.velocityX,
                                s.velocityY, s.velocityZ, s.insideUnitRangeX, s.insideUnitRangeY, s.insideUnitRangeZ);
}

// A reset leaves a line, while SetAppearUnionSoulCount changes the same count without one.
void TurnPresentationRecorder::ResetAppearUnionSoulCount() {
    calls.push_back("ResetAppearUnionSoulCount()");
    appearUnionSoulCount = 0;
}

void TurnPresentationRecorder::SetVisibleGameStartUI(bool visible) {
    calls.Append("SetVisibleGameStartUI({})", B(visible));
    gameStartUiVisible = visible;
}

void TurnPresentationRecorder::SetActiveGameOverCamera(bool active) {
    calls.Append("SetActiveGameOverCamera({})", B(active));
    gameOverCameraActive = active;
}

void TurnPresentationRecorder::SetActiveEnemyAttackEvent(bool active) {
    calls.Append("SetActiveEnemyAttackEvent({})", B(active));
    enemyAttackEventActive = active;
}

void TurnPresentationRecorder::SetNextFieldOfView(float fieldOfView) {
    // Whole degrees in the line: the aim's pull moves the view smoothly, a test reads the value.
    calls.Append("SetNextFieldOfView({})", static_cast<int>(std::lround(fieldOfView)));
    // Kept unrounded: for 59.6 the line says 60 and this field holds 59.6.
    nextFieldOfView = fieldOfView;
}

void TurnPresentationRecorder::SetScreenGuard(bool enabled) {
    calls.Append("SetScreenGuard({})", B(enabled));
    screenGuard = enabled;
}

// A two-way choice: a value other than ReturnShot is logged as UnionVorch, so a further effect
// would need a case of its own.
void TurnPresentationRecorder::ShowTapEffect(BattlePorts::PerformanceTapEffect effect) {
    calls.push_back(effect == BattlePorts::PerformanceTapEffect::ReturnShot ? "ShowTapEffect(ReturnShot)" : "ShowTapEffect(UnionVorch)");
}

void TurnPresentationRecorder::SetVisibleStage(bool visible) {
    calls.Append("SetVisibleStage({})", B(visible));
    stageVisible = visible;
}

// Leaves a line and no state: the log's last such line is what tells whether the button shows.
void TurnPresentationRecorder::SetVisibleReturnShotButton(bool visible) {
    calls.Append("SetVisibleReturnShotButton({})", B(visible));
}

void TurnPresentationRecorder::SetVisibleUnionVorchButton(bool visible) {
    calls.Append("SetVisibleUnionVorchButton({})", B(visible));
}

void TurnPresentationRecorder::SetTurnCharacterSpecialShotEffect(bool active) {
    calls.Append("SetTurnCharacterSpecialShotEffect({})", B(active));
    specialShotEffect = active;
}

void TurnPresentationRecorder::SetVisibleWaveCount(bool visible) {
    calls.Append("SetVisibleWaveCount({})", B(visible));
}

void TurnPresentationRecorder::SetPlayerListShotMode(bool isShotMode) {
    calls.Append("SetPlayerListShotMode({})", B(isShotMode));
}

}  // namespace Ovani::Battle
