/*
 * Computes the path, target and hit shake of enemy attack bullets. A flight is given its two end
 * points, then Step is called once a frame until Arrived, with moveRate and moveSpeed carrying the
 * progress between calls.
 */
#include "battle/actuator/EnemyAttackFlight.h"

#include <algorithm>

#include "battle/actuator/BulletBaseController.h"
#include "data/master/EnemyRecords.h"
#include "engine/core/World.h"
#include "net/ports/CharacterPorts.h"

namespace Ovani::Battle {

Engine::Vector3 EnemyAttackFlight::PositionAt(float t) const {
    // The curve does not reach its control point: halfway along it is 0.15 above the straight
    // line, half of the 0.3.
    const Engine::Vector3 control = (startPos + targetPlayerPos) * 0.5f + Engine::Vector3(0.0f, 0.3f, 0.0f);
    const float u = 1.0f - t;
    return startPos * (u * u) + control * (2.0f * u * t) + targetPlayerPos * (t * t);
}

Engine::Vector3 EnemyAttackFlight::Step(float deltaTime) {
    moveSpeed += 0.7f * deltaTime;
    // The speed is added once per call. With frames of 0.02 s it goes 0.014, 0.028, and the
    // progress 0.014, 0.042. The cap at 1 ends the flight exactly on the target.
    moveRate = std::min(moveRate + moveSpeed, 1.0f);
    return PositionAt(moveRate);
}

BattlePorts::CameraShake EnemyAttackShake::For(int32_t size) const {
    BattlePorts::CameraShake s;
    s.duration = cameraShakeDuration * static_cast<float>(size);
    // With the default settings, size 3 gives a duration of 0.9 and a velocity of 0.24.
    s.velocity = cameraShakeVelocity * ((static_cast<float>(size) - 1.0f) / 10.0f + 1.0f);
    s.interval = cameraShakeInterval;
    s.insideUnitRangeX = 1.0f;
    s.insideUnitRangeY = 0.0f;
    s.insideUnitRangeZ = 1.0f;
    return s;
}

Engine::Vector3 EnemyAttackTarget(Engine::World& world) {
    Engine::Vector3 target(0.0f, 1.5f, 0.0f);
    if (auto* players = world.FindOptional<Network::Ports::IPlayerManager>()) {
        if (auto* player = players->myPlayerController()) {
            target = player->position();
            target.y = 1.5f;
        }
    }
    return target;
}

void ShakeForTurnSkill(BulletBaseController& bullet) {
    if (!bullet.isHitShake) return;
    const Master::EnemyTurnSkill* skill = bullet.EnemyTurnSkill();
    const int32_t size = skill ? std::max<int32_t>(static_cast<int32_t>(skill->Size), 1) : 1;
    const auto s = EnemyAttackShake{bullet.cameraShakeDuration, bullet.cameraShakeVelocity, bullet.cameraShakeInterval, true}.For(size);
    bullet.ShakeCamera(s.duration, s.velocity, s.interval, 0.0f, 0.0f, 0.0f, s.insideUnitRangeX, s.insideUnitRangeY,
                       s.insideUnitRangeZ);
}

bool RunDown(std::optional<float>& timer, float step) {
    // An empty timer reports false, so the end is seen once: 0.05 stepped by 0.03 gives false,
    // then true, then false.
    if (!timer) return false;
    *timer -= step;
    if (*timer > 0.0f) return false;
    timer.reset();
    return true;
}

}  // namespace Ovani::Battle
