/*
 * Swings an offset back to rest as a damped spring, started by Init and moved one step by each
 * Update.
 */
#include "battle/enemy/kinds/BumperAction.h"

namespace Ovani::Battle {

BumperAction::BumperAction(const Engine::Vector3& defaultPosition, float spring_, float damper_, float verticalSpring_)
    : currentPosition(defaultPosition), spring(spring_), damper(damper_), verticalSpring(verticalSpring_) {}

void BumperAction::Init(const Engine::Vector3& addForce) {
    // The push's own y is dropped in favour of verticalSpring.
    currentOffset = Engine::Vector3(addForce.x, verticalSpring, addForce.z);
    nextOffset = Engine::Vector3();
    velocity = Engine::Vector3();
    isAction = true;
}

void BumperAction::Update(float deltaTime) {
    const Engine::Vector3 acceleration = (nextOffset - currentOffset) * spring - velocity * damper;
    // With spring 400, damper 10 and a 0.01 s step, an offset of 1 at rest gets velocity -4 and
    // becomes 0.96.
    velocity = velocity + acceleration * deltaTime;
    currentOffset = currentOffset + velocity * deltaTime;
}

}  // namespace Ovani::Battle
