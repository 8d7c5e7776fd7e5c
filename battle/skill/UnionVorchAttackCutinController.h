#pragma once
// The last picture of the union vorch: the attack ball arcs from the swinging character to the
// fixed impact point, with a flash where it leaves; the performance strikes at `ImpactPosition`
// once it has landed.
#include "battle/skill/UnionVorchAttackBallController.h"
#include "battle/skill/UnionVorchAttackBallImpactController.h"
#include "engine/scene/Component.h"

namespace Ovani::Battle {

class UnionVorchAttackCutinController : public Engine::Component {
public:
    float ballMoveTime = 1.5f;
    Engine::Vector3 impactPosition{0.0f, 0.0f, 10.0f};
    Engine::Vector3 centerPositionOffset{0.0f, 2.0f, 0.0f};
    float ballBeginWaitTime = 1.0f;
    Engine::Ref<UnionVorchAttackBallController> attackBallController;
    Engine::Ref<UnionVorchAttackBallImpactController> attackBallImpactController;

    void Awake() override;
    void BeginAttackBall(const Engine::Vector3& startPosition, AttributeID attribute);
    bool IsFinishAttackBall() const;
    const Engine::Vector3& ImpactPosition() const { return impactPosition; }
    float BallBeginWaitTime() const { return ballBeginWaitTime; }
    void OnGameManagerPrepared() {}
};

}  // namespace Ovani::Battle
