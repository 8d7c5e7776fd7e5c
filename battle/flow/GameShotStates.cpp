#include "battle/flow/GameShotStates.h"

#include <algorithm>

#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/flow/BattleGameRequests.h"
#include "battle/flow/ClappingHandsController.h"
#include "battle/flow/GameManager.h"
#include "battle/field/BattleSound.h"
#include "battle/ports/EnemyTurnPorts.h"
#include "battle/ports/ShotHintPorts.h"
#include "battle/ports/StageEventPorts.h"
#include "battle/ports/TurnPresentationPorts.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "net/ports/BattleUiPorts.h"
#include "net/ports/StagePorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani {

namespace {
constexpr int32_t kSeVorchShot = 20004;

AppNetworkManager& Room(GameManager& gm) { return AppNetworkManager::Of(gm.sceneObject()->world()); }

// The shot is aimed and watched through the game camera; entering, it frames the field anew.
void ToGameCamera(GameManager& gm, bool isEnter) {
    auto* cameras = gm.sceneObject()->world().Find<BattlePorts::IBattleCameras>();
    if (!cameras) return;
    cameras->SwitchGameCamera();
    if (isEnter) gm.UpdateCameraTarget();
}

// The shot has left: the aura of a special ball waiting at the character's feet goes out.
void StopSpecialShotAura(GameManager& gm) {
    if (auto* screen = gm.sceneObject()->world().Find<BattlePorts::IPerformancePresentation>()) {
        screen->SetTurnCharacterSpecialShotEffect(false);
    }
}
// The enemies held since the last play walk again for the shot.
void WalkEnemies(GameManager& gm) {
    if (auto* enemies = gm.sceneObject()->world().Find<BattlePorts::IEnemyPlay>()) enemies->SetMovePausedAll(false);
}
}  // namespace

// --- the floor hint ----------------------------------------------------------------------------

void InfoServiceShotController::Show(bool isTutorial, int32_t ballTime, const Engine::Vector3& position) {
    if (!isTutorial) number_ = SetNumber(ballTime);
    if (view) {
        view->ShowHint(isTutorial, position);
        if (!isTutorial) view->SetHintDigits(number_.tens, number_.units, number_.tenths, number_.showTens);
    }
    const float delay = controlEnableTime > clipLength ? clipLength - 0.1f : controlEnableTime;
    timer_ = std::max(delay, 0.0f);
    animationTime_ = 0.0f;
    isFinish_ = false;
    isPlay_ = true;
    isEnableControl_ = false;
}

void InfoServiceShotController::Hide() {
    if (view && isPlay_) view->HideHint();
    timer_.reset();
    isPlay_ = false;
    isEnableControl_ = false;
}

void InfoServiceShotController::Update(float deltaTime) {
    if (!timer_) return;
    *timer_ -= deltaTime;
    // Frame times summed in floats fall a hair short of a whole number of frames.
    isEnableControl_ = *timer_ <= 1e-5f;
    // The hint's animation plays once through its clip.
    animationTime_ += deltaTime;
    if (animationTime_ >= clipLength - 1e-5f) isFinish_ = true;
}

InfoServiceShotController::Number InfoServiceShotController::SetNumber(int32_t ballTime) {
    Number n;
    const int32_t t = std::max(ballTime, 0);
    n.tenths = (t % 100) / 10;
    const int32_t whole = t >= 10000 ? 99 : t / 100;
    n.showTens = whole > 9;
    n.tens = whole / 10;
    n.units = whole % 10;
    return n;
}

// --- ServiceShot -------------------------------------------------------------------------------

void GameStateServiceShot::OnInit() {
    GameManager& gm = *gameManager();
    Battle::BattleGameRequests::Of(gm.sceneObject()->world()).MarkGameStarted();
    gm.isFirstServiceShot = true;
    // The shot after a return shot or a union vorch goes on with the same turn: the obstacles
    // stay as they are.
    if (!gm.isAfterReturnShot() && !gm.isAfterUnionVorch()) Room(gm).RestoreObstacle();
    gm.isExitShot = false;
    gm.set_isPlay(false);
    shotWaitTimer_ = gm.shotWaitTime;
    shotBallController_ = nullptr;
    auto& shot = *gm.gameShotController;
    shot.InitFlag();
    shot.SetEnable();
    shot.isActive = false;
    Battle::PlaySE(gm.isFinalWave() ? SoundID::se_phase_last_challenge : SoundID::se_phase_player_turn, 1.0f);
    gm.ShowFloorPullInfo();
    // The audience grows restless while the turn player hesitates.
    if (auto* audience = gm.ClappingHands()) audience->SetIsActive(true);
    // A slow motion left from the last turn ends at once: the aim needs the plain view.
    if (auto* camera = gm.sceneObject()->world().Find<Network::Ports::IGameCamera>()) camera->EndBlur(true);
    ToGameCamera(gm, true);
    gm.IsClearTimerCountUp = true;
    gm.ArmSpecialShot();
    WalkEnemies(gm);
    gm.bulletTimeBallObjectID = ObjectID::Invalid;
}

void GameStateServiceShot::OnUpdate(float deltaTime) {
    GameManager& gm = *gameManager();
    BallManager* balls = BallManager::Instance();
    if (!balls || gm.isExitShot) return;
    if (!shotBallController_.get()) shotBallController_ = balls->CurrentBallController();
    gm.UpdateCameraTarget();
    auto& shot = *gm.gameShotController;
    gm.infoServiceShot.Update(deltaTime);
    if (gm.infoServiceShot.IsPlay() && gm.infoServiceShot.IsEnableControl()) shot.isActive = true;
    shot.Update(deltaTime);
    shotWaitTimer_ -= deltaTime;
    if (shotWaitTimer_ > 0.0f) return;
    shotWaitTimer_ = 0.0f;
    // A room's turn player who did not release in time: the shot leaves by itself, straight
    // ahead or along the aim still held within the limit. Solo play waits.
    if (!gm.IsMulti() || !gm.IsShotTimeOutMultiPlay() || !gm.IsMyTurn()) return;
    gm.shotPower = balls->justSpeed;
    float angle = 180.0f;
    if (shot.IsBeginDrag() && !shot.IsCancelShot(gm.shotDragAngle)) angle = gm.ShotAngle;
    Room(gm).ExitShot(angle, gm.shotPower, kSeVorchShot, true);
    gm.isExitShot = true;
}

void GameStateServiceShot::OnExit() {
    GameManager& gm = *gameManager();
    gm.isFirstServiceShot = true;
    gm.isPlayerShot = true;
    if (gm.isSpecialMoveResume) {
        gm.isSpecialMoveResume = false;
        gm.isSpecialMoveActivated_ = true;
        gm.gameShotController->IsFirstSpecialShot = false;
    }
    gm.HideFloorPullInfo();
    if (auto* audience = gm.ClappingHands()) audience->SetIsActive(false);
    gm.gameShotController->SetDisable();
    gm.gameShotController->isActive = false;
    ToGameCamera(gm, false);
    if (auto* ui = gm.sceneObject()->world().Find<Network::Ports::IBattleUI>()) ui->SetInteractablePlayButtonUI(true);
    StopSpecialShotAura(gm);
    gm.battleHooks.OnShotService.Invoke();
}

// --- ServiceShotWait ---------------------------------------------------------------------------

void GameStateServiceShotWait::OnInit() {
    Battle::BattleGameRequests::Of(gameManager()->sceneObject()->world()).MarkGameStarted();
    gameManager()->set_isPlay(false);
    shotBallController_ = nullptr;
    ToGameCamera(*gameManager(), true);
    WalkEnemies(*gameManager());
}

void GameStateServiceShotWait::OnUpdate(float) {
    gameManager()->UpdateCameraTarget();
    if (BallManager* balls = BallManager::Instance(); balls && !shotBallController_.get()) {
        shotBallController_ = balls->CurrentBallController();
    }
}

void GameStateServiceShotWait::OnExit() {
    GameManager& gm = *gameManager();
    gm.isFirstServiceShot = true;
    // The shot has left: PlayWait passes straight on here.
    gm.set_isPlay(true);
    gm.isPlayerShot = true;
    StopSpecialShotAura(gm);
}

// --- PlayWait ----------------------------------------------------------------------------------

void GameStatePlayWait::OnInit() {
    GameManager& gm = *gameManager();
    if (gm.isPlay()) return;
    gm.set_isPlay(false);
    if (gm.IsMyTurn()) Room(gm).GoPlay();
}

void GameStatePlayWait::OnUpdate(float) {
    GameManager& gm = *gameManager();
    if (gm.isPlay()) gm.Play();
}

}  // namespace Ovani
