// An enemy waiting off the field for a revive: its physics step, skipped while it would change
// nothing.
#include "battle/enemy/EnemyBaseController.h"
#include "engine/math/SameBits.h"
#include "engine/scene/Transform.h"

namespace Ovani::Battle {

namespace {

// With none of these, the step is the read of its position and the write of that position plus
// its speed: no contact handled, no fall, no timer counted down, no move taken up. The flag comes
// first: most enemies stepped are on the field. A pause left to step (something is in play) steps
// as if there were none.
bool EnemyRestsThroughPhysicsStep(const EnemyBaseController& e) {
    return e.IsEnemyFlags(EnemyFlags::DisAppeared) && e.stateMachine.GetCurrentState() == ObjectState::DisAppear &&
           e.objectTypeID == ObjectTypeID::Enemy && !e.contactsBuffered && !e.isGravity &&
           e.hitStopTimer == 0.0f && e.invincibleTimer == 0.0f && e.triggerTimer == 0.0f;
}

}  // namespace

bool EnemyBaseController::RestsThroughPhysicsStep() const { return EnemyRestsThroughPhysicsStep(*this); }

void EnemyBaseController::FixedUpdateObject(float deltaTime) {
    // Out of play most enemies are paused, and then the whole step is nothing: the last full step
    // left where the enemy rests still holds, whatever the pause.
    if (isPaused && SitsOutPausedStep()) return;
    if (!EnemyRestsThroughPhysicsStep(*this)) {
        restingStep_.poseWatch = 0;
        CharacterBaseController::FixedUpdateObject(deltaTime);
        return;
    }
    Engine::Transform* const place = transformCache();
    const uint32_t watch = place->poseWatch();
    // The same write into the same pose under the same parents gives the same local position: the
    // one the last step left untouched. The count is 0 where it cannot tell (under a rect).
    if (watch != 0 && watch == restingStep_.poseWatch && Engine::SameBits(speed, restingStep_.speed) &&
        std::bit_cast<uint32_t>(timeScale) == std::bit_cast<uint32_t>(restingStep_.timeScale)) {
        beforePosition = place->position();
        return;
    }
    CharacterBaseController::FixedUpdateObject(deltaTime);
    restingStep_ = RestingStep{place->poseWatch() == watch ? watch : 0u, speed, timeScale};
}

}  // namespace Ovani::Battle
