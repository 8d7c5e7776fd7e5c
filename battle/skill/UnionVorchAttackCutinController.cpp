/*
 * Launches the attack ball together with its flash and shot sound, and reports when the ball has
 * landed.
 */
#include "battle/skill/UnionVorchAttackCutinController.h"

#include "battle/field/BattleSound.h"
#include "engine/scene/SceneObject.h"

namespace Ovani::Battle {

namespace {
constexpr SoundID kUnionVorchShot = SoundID(90007);
}

void UnionVorchAttackCutinController::Awake() {
    if (!attackBallController) attackBallController = sceneObject()->GetComponentInChildren<UnionVorchAttackBallController>(true);
    if (!attackBallImpactController) {
        attackBallImpactController = sceneObject()->GetComponentInChildren<UnionVorchAttackBallImpactController>(true);
    }
}

void UnionVorchAttackCutinController::BeginAttackBall(const Engine::Vector3& startPosition, AttributeID attribute) {
    // Either controller may be missing; the other part and the sound still run.
    if (attackBallController) {
        attackBallController->Begin(startPosition, impactPosition, ballMoveTime, centerPositionOffset, attribute);
    }
    if (attackBallImpactController) attackBallImpactController->Begin(startPosition, attribute);
    PlaySE(kUnionVorchShot, 1.0f);
}

// Without a ball controller this is true at once, so a caller waiting for the landing is not held
// up. With one, it stays false until a flight has ended.
bool UnionVorchAttackCutinController::IsFinishAttackBall() const {
    return !attackBallController || attackBallController->IsFinish;
}

}  // namespace Ovani::Battle
