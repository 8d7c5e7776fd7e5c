#pragma once
// The TurnAttack state's clock and turn: a deck-HP attack turns the enemy toward the players
// (yaw 180°) over its first 0.2 s, holds, turns back in its last 0.2 s and ends facing as it
// began; any other turn attack only waits out its time.
#include <optional>

#include "engine/math/Quaternion.h"

namespace Ovani::Battle {

class EnemyTurnAttackMotion {
public:
    // The state's length: strong deck-HP, other deck-HP, any other attack.
    void Init(float length, bool isDeckHPAttack, const Engine::Quaternion& rotation);
    // Advances the clock; the rotation to take this step, if any.
    std::optional<Engine::Quaternion> Update(float deltaTime);
    bool IsFinished() const { return elapsed_ >= length_; }
    bool isRotating = false, isFront = false;
    float rTime = 0.0f;
    Engine::Quaternion backupRotationDeckAttack = Engine::Quaternion::identity();
    Engine::Quaternion targetRotationDeckAttack = Engine::Quaternion::Euler(Engine::Vector3(0.0f, 180.0f, 0.0f));

private:
    float length_ = 0.0f, elapsed_ = 0.0f;
    bool isDeck_ = false;
};

}  // namespace Ovani::Battle
