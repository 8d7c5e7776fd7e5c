#include "battle/actuator/EnemyAttackFlight.h"

#include <algorithm>

namespace Ovani::Battle {

Engine::Vector3 EnemyAttackFlight::PositionAt(float t) const {
    const Engine::Vector3 control = (startPos + targetPlayerPos) * 0.5f + Engine::Vector3(0.0f, 0.3f, 0.0f);
    const float u = 1.0f - t;
    return startPos * (u * u) + control * (2.0f * u * t) + targetPlayerPos * (t * t);
}

Engine::Vector3 EnemyAttackFlight::Step(float deltaTime) {
    moveSpeed += 0.7f * deltaTime;
    moveRate = std::min(moveRate + moveSpeed, 1.0f);
    return PositionAt(moveRate);
}

BattlePorts::CameraShake EnemyAttackShake::For(int32_t size) const {
    BattlePorts::CameraShake s;
    s.duration = cameraShakeDuration * static_cast<float>(size);
    s.velocity = cameraShakeVelocity * ((static_cast<float>(size) - 1.0f) / 10.0f + 1.0f);
    s.interval = cameraShakeInterval;
    s.insideUnitRangeX = 1.0f;
    s.insideUnitRangeY = 0.0f;
    s.insideUnitRangeZ = 1.0f;
    return s;
}

}  // namespace Ovani::Battle
