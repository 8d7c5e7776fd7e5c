#pragma once
// The director's part of the union vorch around the team-skill show: the union gauge that union
// souls charge, the trigger that closes in on the ball and bursts it, the strike the performance
// ends with (the player skill at the attack ball's impact point), and what the strike leaves to
// be put back when the state is left.
#include "battle/flow/UnionVorchPerformance.h"
#include "engine/math/Vector.h"

namespace Ovani {
class GameManager;
class GameStateUnionVorchPerformance;
}  // namespace Ovani

namespace Ovani::Battle {
class UnionVorchTriggerController;
}

namespace Ovani::Battle::UnionVorchStrike {

// The director's trigger object, or null when the scene has not made it.
UnionVorchTriggerController* Trigger(const GameManager& gm);
// Once the director has loaded its objects: the trigger set up, the union gauge given to the
// world (BattlePorts::IUnionVorchGauge).
void Prepare(GameManager& gm);
// The gauge's charge by one union soul: unionVorchAddNum, the full-up sound past the capacity,
// and the turn player's AssistInfo to the room.
void AddUnionVorchParameter(GameManager& gm);

// The trigger's and the strike's hooks of the performance.
void Attach(GameManager& gm, GameStateUnionVorchPerformance& state);
// The barrier after the strike has closed: the balls are given back to every client.
void BarrierClosed();
// Entering the state: the trigger shown, its cameras set off from the game camera to the ball.
void Enter(GameManager& gm, const Engine::Vector3& ballPosition);
// Each frame, after the performance's step from `from` to `now`.
void Step(GameManager& gm, float deltaTime, UnionVorchPerformance::SubState from, UnionVorchPerformance::SubState now);
// Leaving the state.
void Exit(GameManager& gm);

}  // namespace Ovani::Battle::UnionVorchStrike
