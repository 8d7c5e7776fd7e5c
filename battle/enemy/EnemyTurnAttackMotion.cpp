/*
 * Steps the clock of a turn attack and, for a deck-HP attack, blends between the starting and the
 * target rotation by rTime. Init has to run before each attack, as it stores the rotation that
 * Update returns to.
 */
#include "battle/enemy/EnemyTurnAttackMotion.h"

#include <algorithm>

namespace Ovani::Battle {

namespace {
// At 5 per second rTime crosses 0 to 1 in 0.2 s, which is the turn-back window below; the two have
// to change together.
constexpr float kTurnRate = 5.0f;
constexpr float kTurnBackWindow = 0.2f;
}  // namespace

void EnemyTurnAttackMotion::Init(float length, bool isDeckHPAttack, const Engine::Quaternion& rotation) {
    length_ = std::max(length, 0.0f);
    elapsed_ = 0.0f;
    isDeck_ = isDeckHPAttack;
    isRotating = isFront = false;
    rTime = 0.0f;
    if (isDeck_) {
        backupRotationDeckAttack = rotation;
        isRotating = true;
    }
}

std::optional<Engine::Quaternion> EnemyTurnAttackMotion::Update(float deltaTime) {
    elapsed_ += deltaTime;
    if (!isDeck_) return std::nullopt;
    // Gives the exact starting rotation, even when a long frame cut the turn back short.
    if (IsFinished()) return backupRotationDeckAttack;
    if (isRotating) {
        rTime = std::min(rTime + kTurnRate * deltaTime, 1.0f);
        if (rTime >= 1.0f) isRotating = false;
        isFront = true;
        return Engine::Quaternion::Slerp(backupRotationDeckAttack, targetRotationDeckAttack, rTime);
    }
    if (isFront && length_ - elapsed_ <= kTurnBackWindow) {
        rTime = std::max(rTime - kTurnRate * deltaTime, 0.0f);
        if (rTime <= 0.0f) isFront = false;
        return Engine::Quaternion::Slerp(targetRotationDeckAttack, backupRotationDeckAttack, 1.0f - rTime);
    }
    return std::nullopt;
}

}  // namespace Ovani::Battle
