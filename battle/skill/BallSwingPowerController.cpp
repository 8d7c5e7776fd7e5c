/*
 * Fires a bullet from the local player when that player swings while this ball is in play.
 * UpdateObject reads the player's attack state and StepSwing turns it into shots through isReady
 * and waitTime, so that one swing gives one bullet. InitResource hangs the matching effect on the
 * racket's strings.
 */
#include "battle/skill/BallSwingPowerController.h"

#include "battle/actuator/BulletResourceBaseController.h"
#include "battle/actuator/SkillIds.h"
#include "battle/player/PlayerBaseController.h"
#include "battle/player/WeaponBaseController.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/ports/CharacterPorts.h"

namespace Ovani {

ObjectBaseController* BallSwingPowerController::MyPlayer() const {
    auto* players = sceneObject()->world().FindOptional<Network::Ports::IPlayerManager>();
    return players ? dynamic_cast<ObjectBaseController*>(players->myPlayerController()) : nullptr;
}

void BallSwingPowerController::Initialize() {
    SpecialBallWayController::Initialize();
    isReady = true;
    waitTime = 0.0f;
}

void BallSwingPowerController::InitResource() {
    SpecialBallWayController::InitResource();
    // Removes the earlier effect first, so a repeated call does not leave two. If player, racket
    // or strings are absent, none is made.
    ClearResource(racketBuffResource);
    auto* player = dynamic_cast<PlayerBaseController*>(MyPlayer());
    Battle::WeaponBaseController* racket = player ? player->weaponController.get() : nullptr;
    Engine::SceneObject* strings = racket ? racket->GutObject() : nullptr;
    if (strings) racketBuffResource = InstantiateResource(ResourceID, 0, strings->transform());
}

void BallSwingPowerController::UpdateObject(float deltaTime) {
    SpecialBallWayController::UpdateObject(deltaTime);
    if (!InPlay()) return;
    const ObjectBaseController* player = MyPlayer();
    StepSwing(player && player->IsState(ObjectState::Attack), deltaTime);
}

void BallSwingPowerController::StepSwing(bool swinging, float deltaTime) {
    const float interval = static_cast<float>(Param(1)) * 0.001f;
    if (isReady) {
        if (!swinging) return;
        isReady = false;
        waitTime = interval;
        BulletParameter.AttackPower = attackPower;
        const ObjectBaseController* player = MyPlayer();
        // Falls back to the ball's own position when there is no local player.
        const Engine::Vector3 from = player ? player->position() : position();
        FireBullet(PlayerSkillIDs::SwingPower, from + Engine::Vector3(0.0f, 0.0f, 1.0f), Engine::Vector3());
        return;
    }
    waitTime -= deltaTime;
    // Both conditions must hold. With Param1 = 500 the wait is 0.5 seconds, but a swing lasting
    // 0.8 seconds blocks the next shot until it ends.
    if (waitTime <= 0.0f && !swinging) {
        isReady = true;
        waitTime = interval;
    }
}

}  // namespace Ovani
