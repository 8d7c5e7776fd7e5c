/*
 * Passes the steps of an active skill's pause on to the parts of the battle they concern:
 * controls, balls, bullets, life stop, scene tone and camera. Each target is looked up at the
 * moment of the call, and one that is absent is skipped. No pause state is kept here, so the
 * caller must pair every stop with its release.
 */
#include "battle/enemy/ActiveSkillPauseTargets.h"

#include "battle/field/BallManager.h"
#include "battle/field/ObjectBaseController.h"
#include "battle/ports/EnemyBulletPorts.h"
#include "battle/ports/PlayLifeStopPorts.h"
#include "battle/ports/PlayerPresentationPorts.h"
#include "battle/ports/StageEventPorts.h"
#include "engine/core/World.h"
#include "net/ports/BattleUiPorts.h"

namespace Ovani::Battle {

void ActiveSkillPauseTargets::SetInteractablePlayButton(bool interactable) {
    if (auto* ui = world_.Find<Network::Ports::IBattleUI>()) ui->SetInteractablePlayButtonUI(interactable);
}

void ActiveSkillPauseTargets::PlayerControlGuideDragCancel() {
    if (auto* guide = world_.Find<Ports::IPlayerControlGuide>()) guide->PlayerControlGuideDragCancel();
}

void ActiveSkillPauseTargets::PauseBalls() {
    if (auto* balls = BallManager::Instance()) balls->PausedAll();
}

void ActiveSkillPauseTargets::ResetBallsPaused() {
    if (auto* balls = BallManager::Instance()) balls->ResetPaused();
}

// The flag is passed on as it is, without counting: nested stops are not tracked here.
void ActiveSkillPauseTargets::SetPlayLifeStop(bool stop) {
    if (auto* director = world_.Find<BattlePorts::IPlayLifeStop>()) director->SetPlayLifeStop(stop);
}

void ActiveSkillPauseTargets::SetPlayerSkillPause(bool pause) {
    if (auto* bullets = world_.Find<BattlePorts::IEnemyBullets>()) bullets->SetPlayerSkillPause(pause);
}

void ActiveSkillPauseTargets::StartDarkenOrLighten3DScene(float start, float end, float time, uint32_t bitType) {
    if (auto* tone = world_.Find<BattlePorts::ISceneTone>()) tone->StartDarkenOrLighten3DScene(start, end, time, bitType);
}

void ActiveSkillPauseTargets::ResetDarkenOrLighten3DScene() {
    if (auto* tone = world_.Find<BattlePorts::ISceneTone>()) tone->ResetDarkenOrLighten3DScene();
}

bool ActiveSkillPauseTargets::StartLayerSelectiveEventCamera() {
    auto* tone = world_.Find<BattlePorts::ISceneTone>();
    // Asked while it runs, the camera would refuse with an error line; the overlap is expected.
    if (!tone || tone->IsBusyLayerSelectiveEventCamera()) return false;
    // False can thus mean no scene tone, a camera already running, or a refused start.
    return tone->StartLayerSelectiveEventCamera();
}

// Nothing here checks who started the camera, so a caller should remember whether its own start
// returned true.
void ActiveSkillPauseTargets::EndLayerSelectiveEventCamera() {
    if (auto* tone = world_.Find<BattlePorts::ISceneTone>()) tone->EndLayerSelectiveEventCamera();
}

}  // namespace Ovani::Battle
