#pragma once
// What the companion bullets of the special balls share: the special move record that made them
// (its size, critical rate, visual and numbers), the way they take that move on as they appear,
// and the point of the turn player's character they follow or start from.
#include <optional>

#include "engine/math/Vector.h"

namespace Engine {
class World;
}

namespace Ovani {

class BulletBaseController;
class ObjectBaseController;

namespace SpecialBallBulletParts {

// The move's visual resource id (0 without a move).
uint32_t MoveResourceId(const BulletBaseController& bullet);
// The move's Param1..Param7 (0 without a move or out of range).
int32_t MoveParam(const BulletBaseController& bullet, int n);
// The bullet holds no special-shot time of its own, strikes with the move's critical rate and is
// as large as the move's size (thousandths).
void AppearAsMove(BulletBaseController& bullet);
// The position of the character of the player who has the turn; none without one.
std::optional<Engine::Vector3> PlayerPosition(Engine::World& world);
// The visual root of the ball in play is grown past half its size (false without a ball).
bool CurrentBallGrown();

}  // namespace SpecialBallBulletParts

}  // namespace Ovani
