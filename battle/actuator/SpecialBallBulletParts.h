#pragma once
// What the bullets of the special balls share. Every number of theirs comes from one place: the
// special-move record the bullet manager gave the bullet when it registered it (the first effect
// of the turn card's move), so the turn player's client and every other client of the room read
// the same values, the critical rate among them. Beside those numbers: the way the bullets take
// the move on as they appear, the special ball a bullet works for and the step that brings it to
// the bullet, the character they follow or start from, and the timed steps they keep on
// themselves so that a release stops them.
#include <cstdint>
#include <functional>
#include <optional>

#include "battle/field/FieldIds.h"
#include "battle/field/TimeUtility.h"
#include "engine/math/Vector.h"

namespace Engine {
class World;
}

namespace Ovani {

class BallBaseController;
class BulletBaseController;
class ObjectBaseController;

namespace SpecialBallBulletParts {

// The contact group of the bullets left on a special ball's way (beside ContactGroupID's): they
// never meet each other, for nothing happens when they touch, and a field full of overlapping
// floors would otherwise spend its physics steps on their pairs.
inline constexpr uint32_t kContactGroup = 2;

// The move's values, each 0 without a move: its visual's resource id, its power, its Param1..
// Param7 (0 out of range too), and the same read as thousandths.
uint32_t MoveResourceId(const BulletBaseController& bullet);
int32_t MovePower(const BulletBaseController& bullet);
int32_t MoveParam(const BulletBaseController& bullet, int n);
float MoveThousandths(const BulletBaseController& bullet, int n);
// SizeX as a scale and the critical rate as a share (both thousandths in the record).
float MoveScale(const BulletBaseController& bullet);
float MoveCriticalRate(const BulletBaseController& bullet);

// Hits use the special shot's critical rate `criticalRate`; the bullet is scaled to `scale`.
void UseSpecialShotValues(BulletBaseController& bullet, float criticalRate, float scale);
// The bullet holds no special-shot time of its own, strikes with the move's critical rate and is
// as large as the move's size.
void AppearAsMove(BulletBaseController& bullet);
// truncate(value × thousandths / 1000), in 64 bits so that a large attack does not wrap.
int32_t Scaled(int32_t value, int32_t thousandths);

// The current ball when it is a ball of kind `ball`, else none.
BallBaseController* CurrentBallOf(ObjectID ball);
// On a client other than the turn player's the ball's strike began with the bullet's creation:
// the ball starts its screen guard and stands where the bullet stands. Nothing on the turn
// player's client, which did both at the hit, nor without a ball.
void PullBallToBullet(const BulletBaseController& bullet, BallBaseController* ball);
// The visual root of the ball in play is grown past half its size (false without a ball).
bool CurrentBallGrown();
// The position of the character of the player who has the turn; none without one.
std::optional<Engine::Vector3> PlayerPosition(Engine::World& world);

// The step the object keeps and stops at its release.
std::function<void(const TimeUtility::Routine&)> Keep(ObjectBaseController& object);

}  // namespace SpecialBallBulletParts

}  // namespace Ovani
