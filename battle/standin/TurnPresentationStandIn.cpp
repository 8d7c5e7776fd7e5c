#include "battle/standin/TurnPresentationStandIn.h"

#include <cmath>

#include <fmt/format.h>

namespace Ovani::Battle {

namespace {
const char* B(bool v) { return v ? "true" : "false"; }
}  // namespace

void TurnPresentationRecorder::ShakeGameCamera(const BattlePorts::CameraShake& s) {
    calls.push_back(fmt::format("ShakeGameCamera({},{},{},{},{},{},{},{},{})", s.duration, s.velocity, s.interval, s.velocityX,
                                s.velocityY, s.velocityZ, s.insideUnitRangeX, s.insideUnitRangeY, s.insideUnitRangeZ));
}

void TurnPresentationRecorder::ResetAppearUnionSoulCount() {
    calls.push_back("ResetAppearUnionSoulCount()");
    appearUnionSoulCount = 0;
}

void TurnPresentationRecorder::SetVisibleGameStartUI(bool visible) {
    calls.push_back(fmt::format("SetVisibleGameStartUI({})", B(visible)));
    gameStartUiVisible = visible;
}

void TurnPresentationRecorder::SetActiveGameOverCamera(bool active) {
    calls.push_back(fmt::format("SetActiveGameOverCamera({})", B(active)));
    gameOverCameraActive = active;
}

void TurnPresentationRecorder::SetActiveEnemyAttackEvent(bool active) {
    calls.push_back(fmt::format("SetActiveEnemyAttackEvent({})", B(active)));
    enemyAttackEventActive = active;
}

void TurnPresentationRecorder::SetNextFieldOfView(float fieldOfView) {
    // Whole degrees in the line: the aim's pull moves the view smoothly, a test reads the value.
    calls.push_back(fmt::format("SetNextFieldOfView({})", static_cast<int>(std::lround(fieldOfView))));
    nextFieldOfView = fieldOfView;
}

void TurnPresentationRecorder::SetScreenGuard(bool enabled) {
    calls.push_back(fmt::format("SetScreenGuard({})", B(enabled)));
    screenGuard = enabled;
}

void TurnPresentationRecorder::ShowTapEffect(BattlePorts::PerformanceTapEffect effect) {
    calls.push_back(std::string("ShowTapEffect(") +
                    (effect == BattlePorts::PerformanceTapEffect::ReturnShot ? "ReturnShot" : "UnionVorch") + ")");
}

void TurnPresentationRecorder::SetVisibleStage(bool visible) {
    calls.push_back(fmt::format("SetVisibleStage({})", B(visible)));
    stageVisible = visible;
}

void TurnPresentationRecorder::SetVisibleReturnShotButton(bool visible) {
    calls.push_back(fmt::format("SetVisibleReturnShotButton({})", B(visible)));
}

void TurnPresentationRecorder::SetVisibleUnionVorchButton(bool visible) {
    calls.push_back(fmt::format("SetVisibleUnionVorchButton({})", B(visible)));
}

void TurnPresentationRecorder::SetTurnCharacterSpecialShotEffect(bool active) {
    calls.push_back(fmt::format("SetTurnCharacterSpecialShotEffect({})", B(active)));
    specialShotEffect = active;
}

void TurnPresentationRecorder::SetVisibleWaveCount(bool visible) {
    calls.push_back(fmt::format("SetVisibleWaveCount({})", B(visible)));
}

void TurnPresentationRecorder::SetPlayerListShotMode(bool isShotMode) {
    calls.push_back(fmt::format("SetPlayerListShotMode({})", B(isShotMode)));
}

}  // namespace Ovani::Battle
