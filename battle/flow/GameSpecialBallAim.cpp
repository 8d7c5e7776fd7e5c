/*
 * Answers aim queries by reading the director at the moment of each call, so nothing about the
 * path, angle or power is cached. The explosion range is the one piece of state held here.
 * WithdrawFrom ends the registration when a director goes away.
 */
#include "battle/flow/GameSpecialBallAim.h"

#include "battle/flow/GameManager.h"
#include "battle/flow/GameShotController.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani::Battle {

std::vector<Engine::Vector3> GameSpecialBallAim::ArtilleryPositionArray() const {
    const GameShotController* shot = director_.gameShotController.get();
    // Without a shot controller the path is empty, not an error.
    return shot ? shot->guide.ArtilleryPositionArray() : std::vector<Engine::Vector3>{};
}

std::optional<Engine::Vector3> GameSpecialBallAim::TargetMarkerPosition() const {
    // The marker stands just above the lob's landing, where the guide puts it.
    const GameShotController* shot = director_.gameShotController.get();
    // A path needs a start and a landing, so zero or one point gives no marker position.
    if (!shot || shot->guide.ArtilleryPositionArray().size() < 2) return std::nullopt;
    // A path ending at (3, 0, 7) puts the marker at (3, 0.05, 7).
    return shot->guide.ArtilleryPositionArray().back() + Engine::Vector3(0.0f, 0.05f, 0.0f);
}

void GameSpecialBallAim::SetExplosionRange(float scale, bool visible) {
    explosionRangeScale_ = scale;
    explosionRangeVisible_ = visible;
}

float GameSpecialBallAim::ShotAngle() const { return director_.ShotAngle; }

float GameSpecialBallAim::ShotPower() const { return director_.shotPower; }

void GameSpecialBallAim::SetNormalAim() {
    if (GameShotController* shot = director_.gameShotController.get()) shot->SetSimulatedMode(BallSkillShotType::Normal);
}

std::optional<BattlePorts::ISpecialBallAim::Pose> GameSpecialBallAim::EventCameraPose() const {
    const Engine::SceneObject* camera =
        director_.presentationObjects[static_cast<size_t>(GameManager::Presentation::EventCamera)].get();
    // No event camera object means no pose; callers must handle the empty optional.
    if (!camera) return std::nullopt;
    return Pose{camera->transform()->position(), camera->transform()->eulerAngles()};
}

void GameSpecialBallAim::WithdrawFrom(Engine::World& world, const GameManager& director) {
    // The cast gives null when no aim is registered or when it is another implementation.
    auto* aim = dynamic_cast<GameSpecialBallAim*>(world.Find<BattlePorts::ISpecialBallAim>());
    // Comparing director addresses keeps one director's teardown from removing an aim that another
    // director has since registered.
    if (aim && &aim->director_ == &director) world.Withdraw<BattlePorts::ISpecialBallAim>(aim);
}

}  // namespace Ovani::Battle
