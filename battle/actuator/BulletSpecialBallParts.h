#pragma once
// What the bullets of the special balls share: the special shot's critical rate and scale on a
// bullet that hits with the special move's numbers, the resource id of the move's visual, and the
// special ball a bullet works for (the current ball when it is of the bullet's kind) with the
// step that brings that ball to the bullet on a client other than the turn player's.
#include <cstdint>

#include "battle/field/FieldIds.h"

namespace Ovani {

class BallBaseController;
class BulletBaseController;

namespace SpecialBallParts {

// The special move's ResourceId (0 without a move).
uint32_t MoveResourceID(const BulletBaseController& bullet);
// The special move's critical rate (0 to 1), its SizeX and its ParamN (1..7), each 0 without a move.
float MoveCriticalRate(const BulletBaseController& bullet);
int32_t MoveSizeX(const BulletBaseController& bullet);
int32_t MoveParam(const BulletBaseController& bullet, int n);
// Hits use the special shot's critical rate `criticalRate`; the bullet is scaled to `scale`.
void UseSpecialShotValues(BulletBaseController& bullet, float criticalRate, float scale);
// The current ball when it is a ball of kind `ball`, else none.
BallBaseController* CurrentBallOf(ObjectID ball);
// On a client other than the turn player's the ball's strike began with the bullet's creation:
// the ball starts its screen guard and stands where the bullet stands. Nothing on the turn
// player's client, which did both at the hit, nor without a ball.
void PullBallToBullet(const BulletBaseController& bullet, BallBaseController* ball);

}  // namespace SpecialBallParts

}  // namespace Ovani
