/*
 * Calls the meteor bullet once per life of the ball, in the first update that finds the special
 * shot in its WaitLoop phase, and hands the clock and buttons back on release. isMeteoCreated
 * separates the waiting updates from those after the call, and Initialize clears it so that a
 * reused ball can call again.
 */
#include "battle/skill/BallMeteoController.h"

#include "battle/actuator/BulletManager.h"
#include "battle/actuator/SkillIds.h"
#include "battle/actuator/SpecialBallBulletParts.h"
#include "battle/field/BallManager.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "net/ports/BattleUiPorts.h"

namespace Ovani {

void BallMeteoController::Initialize() {
    SpecialBallController::Initialize();
    isMeteoCreated = false;
}

void BallMeteoController::UpdateObject(float deltaTime) {
    SpecialBallController::UpdateObject(deltaTime);
    IBattleDirector* director = GameManager();
    if (isMeteoCreated || !director || director->specialShotPhase() != SpecialShotPhase::WaitLoop) return;
    // Set before the calls below, so that later updates in the same phase do not create a second
    // bullet.
    isMeteoCreated = true;
    director->set_IsTimeCount(true);
    Engine::World& world = sceneObject()->world();
    if (BulletManager* bullets = BulletManager::Of(world)) {
        const BulletCreateParam param = BulletParameter;
        // Without a player position the bullet is created at the origin.
        const Engine::Vector3 at = SpecialBallBulletParts::PlayerPosition(world).value_or(Engine::Vector3());
        bullets->CreateBullet(PlayerSkillID(PlayerSkillIDs::Meteo), 0, at, Engine::Vector3(), &param);
    }
    if (auto* ui = world.FindOptional<Network::Ports::IBattleUI>()) {
        ui->HideSpecialShotCardGauge();
        ui->SetVisibleMainUI(true);
        ui->SetInteractablePlayButtonUI(false);
    }
}

void BallMeteoController::ReturnNormalBall() {
    SpecialBallController::ReturnNormalBall();
    DestorySpecialBall();
}

void BallMeteoController::Release() {
    SpecialBallController::Release();
    IBattleDirector* director = GameManager();
    // A battle being torn down is left as it is.
    if (!director || director->IsExit()) return;
    director->set_IsTimeCount(false);
    if (BallManager* balls = ballManager()) balls->isFastShot = true;
    // Outside the play state the buttons stay locked here.
    if (director->IsPlayState()) {
        if (auto* ui = sceneObject()->world().FindOptional<Network::Ports::IBattleUI>()) ui->SetInteractablePlayButtonUI(true);
    }
}

}  // namespace Ovani
