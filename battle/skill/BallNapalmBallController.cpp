/*
 * Replaces the ball's roll with a lob that ends in a napalm bullet. InitResource shows the burst's
 * range on the aim, UpdateObject turns the ball with the player during kServiceShot, and InitJump
 * starts the lob, whose callbacks handle its start, its movement and its landing. The guard opened
 * at the start is closed at the landing, and Release resets the aim's range.
 */
#include "battle/skill/BallNapalmBallController.h"

#include "battle/actuator/BulletManager.h"
#include "battle/actuator/SkillIds.h"
#include "battle/ports/SpecialBallAimPorts.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/ports/BattleUiPorts.h"
#include "net/ports/CharacterPorts.h"

namespace Ovani {

using Engine::Vector3;
namespace Ports = Network::Ports;

namespace {
constexpr auto kServiceShot = static_cast<GameStateID>(4);
}  // namespace

void BallNapalmBallController::InitResource() {
    SpecialBallLobController::InitResource();
    // The size is held in thousandths: a sizeX of 2500 gives a range of 2.5. Without an effect row
    // the range is 0.
    if (auto* aim = Aim()) aim->SetExplosionRange(SpecialMoveEffect ? static_cast<float>(SpecialMoveEffect->sizeX) * 0.001f : 0.0f, true);
}

void BallNapalmBallController::UpdateObject(float deltaTime) {
    SpecialBallLobController::UpdateObject(deltaTime);
    const auto* director = GameManager();
    if (!director || director->CurrentGameState() != kServiceShot) return;
    // While the aim is taken the ball faces the way the player does.
    auto* players = sceneObject()->world().Find<Ports::IPlayerManager>();
    auto* player = players ? dynamic_cast<Engine::Component*>(players->myPlayerController()) : nullptr;
    if (player) transform()->set_rotation(player->transform()->rotation());
}

void BallNapalmBallController::InitJump() {
    SpecialBallLobController::InitJump();
    // The lob sets the position itself, so the ball starts it with no speed of its own.
    speed = Vector3();
    StartLob(
        [this] {
            // The move is spent as the ball leaves: its time ends with the lob.
            BallSkillLife = 0.01f;
            skillClock.BallSkillLife = 0.01f;
            StartScreenGuard();
            PlayOneShotPan(kLobShot, 1.0f);
            HideTrails();
        },
        [this](const Vector3& target) {
            const Vector3 along = target - position();
            // The direction has to be taken before the ball is moved, or it would be zero. A step
            // that goes nowhere keeps the old facing, as a zero vector has no direction.
            if (along.sqrMagnitude() > 0.0f) transform()->set_forward(along);
            set_position(target);
        },
        [this] {
            if (BulletManager* bullets = BulletManager::Of(sceneObject()->world())) {
                // The bullet is created before the ball changes back, while position() is still
                // the landing point.
                bullets->CreateBullet(static_cast<PlayerSkillID>(PlayerSkillIDs::NapalmBall), 0, position(), Vector3(),
                                      &BulletParameter);
            }
            ExitScreenGuard();
            DestorySpecialBall();
        });
}

void BallNapalmBallController::StartScreenGuard() {
    SpecialBallLobController::StartScreenGuard();
    if (auto* ui = sceneObject()->world().Find<Ports::IBattleUI>()) ui->HideSpecialShotCardGauge();
}

void BallNapalmBallController::Release() {
    SpecialBallLobController::Release();
    // The battle's tear-down takes the aim's objects away itself.
    if (IsBattleExit()) return;
    if (auto* aim = Aim()) aim->SetExplosionRange(1.0f, false);
}

}  // namespace Ovani
