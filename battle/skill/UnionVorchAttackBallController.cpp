/*
 * Flies one reusable effect along a curve: Begin sets the path and starts the effect, and Step
 * moves it until the timer ends.
 */
#include "battle/skill/UnionVorchAttackBallController.h"

#include "battle/skill/TeamSkillEffectIds.h"
#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/scene/SceneObject.h"
#include "framework/utility/BezierCurve.h"

namespace Ovani::Battle {

void UnionVorchAttackBallController::Prepare() {
    if (effect_.created()) return;
    if (auto* effects = sceneObject()->world().Find<Network::Ports::IEffectManager>()) {
        effect_.Create(*effects, TeamSkillEffects::AttackBall, "TransparentFX");
    }
}

void UnionVorchAttackBallController::Begin(const Engine::Vector3& startPosition, const Engine::Vector3& endPosition, float time,
                                           const Engine::Vector3& centerOffset, AttributeID attributeID) {
    Prepare();
    flight_.emplace(time, false, 0.0f);
    start_ = startPosition;
    end_ = endPosition;
    // From (0, 1, 0) to (0, 0, 10) with offset (0, 2, 0) the control point is (0, 2.5, 5). The
    // curve only bends towards it and passes (0, 1.5, 5) at half time.
    center_ = (startPosition + endPosition) * 0.5f + centerOffset;
    effect_.Choose(attributeID);
    effect_.SetPosition(start_);
    effect_.ShowBase(true);
    effect_.Play();
    IsFinish = false;
    landed_ = false;
}

void UnionVorchAttackBallController::Step(float deltaTime) {
    if (!flight_) return;
    float rate = flight_->Update(deltaTime);
    // landed_ limits the stop to one call per flight; the timer is kept, so later steps hold the
    // ball at the end point.
    if (flight_->IsFinished() && !landed_) {
        landed_ = true;
        IsFinish = true;
        effect_.Stop();
        rate = 1.0f;
    }
    if (landed_) rate = 1.0f;
    effect_.SetPosition(Framework::Utility::BezierCurve::GetPoint2(start_, center_, end_, rate));
}

void UnionVorchAttackBallController::Update() { Step(Engine::Time::deltaTime()); }

}  // namespace Ovani::Battle
