#pragma once
// How far a straight beam reaches from a bullet along its forward direction: the enemy probe (a
// box of the given half size swept forward, keeping only enemies that stop this bullet) and the
// wall ray, the first enemy taken before the first wall. The lasers measure it once at birth; the
// rotating blades and the breath every frame.
#include "battle/actuator/LaserRules.h"
#include "engine/math/Vector.h"

namespace Ovani {

class ObjectBaseController;

namespace BeamReach {

// What the beam from `from`'s position strikes within `reach`; a zero half size takes the probe's
// default (0.5). Nothing in reach: the world origin, as LaserRules::ChooseStrike says.
LaserRules::Strike Measure(const ObjectBaseController& from, const Engine::Vector3& boxHalfSize, float reach);

}  // namespace BeamReach

}  // namespace Ovani
