#pragma once
// The turn character's pose while the service shot is aimed, on every client alike (the other
// clients pose it from the mirrored aim): the body turns to the last drawn aim, or back to the
// front when the aim is past the limit, and the chest and head lean toward the aim, at most 30°.
// Around the aim the character takes its stance, waits again after a cancel, and serves.
#include "engine/math/Vector.h"

namespace Ovani {
class GameShotController;
}

namespace Ovani::Battle::ShotAimPose {

struct Pose {
    Engine::Vector3 chest, head;  // Euler degrees
};
// The lean for an aim `angle` within ±`limitAngle`; the head's yaw is kept in 0..360.
Pose Of(float angle, float limitAngle);

// Poses the character of the player who has the turn (none: nothing) for the shot's aim `angle`.
void PoseTurnPlayer(const GameShotController& shot, float angle);

// The turn character through the shot (none: nothing). A pull begun: it takes its aiming stance.
void TakeAim();
// A pull cancelled: it faces the front again and waits.
void CancelAim();
// The shot released: it faces the front and its controls are locked for the first shot's moment
// (the swing and the run wait until the serve has left the racket); a normal shot plays its serve,
// a special one leaves the stance to the special shot's performance.
void SetUpShot(bool isSpecialShot);

}  // namespace Ovani::Battle::ShotAimPose
