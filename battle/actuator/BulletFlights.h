#pragma once
// The flight shapes the skill bullets share.
//
// - Homing: a shot that must arrive at a point when its time runs out re-solves, each step, the
//   constant acceleration that would bring it there from where it is at the speed it has, so it
//   bends smoothly from whatever arc it started on onto its landing.
// - Slerp flights: out to a point on a curve and back on its mirror image, so the way out and
//   the way back bow to opposite sides of the straight line and meet at both ends.
#include "engine/math/Vector.h"

namespace Ovani::BulletFlights {

struct Homing {
    Engine::Vector3 position, previousPosition, velocity, acceleration;
    float remainTime = 0.0f;

    // One step of `deltaTime` toward `landing`, arriving when the remaining time runs out.
    void Step(const Engine::Vector3& landing, float deltaTime) {
        const float t = remainTime;
        if (t > 0.0f) acceleration = (landing - position - velocity * t) * (2.0f / (t * t));
        remainTime -= deltaTime;
        velocity += acceleration * deltaTime;
        previousPosition = position;
        position += velocity * deltaTime;
    }
    // Where the step went, for the shot to face.
    Engine::Vector3 Heading() const { return position - previousPosition; }
};

// A flight from `from` to `to` at `t` (0..1) on the slerp of the two points as seen from the
// world origin (the direction turning, the length going linearly), or, `mirrored`, on that
// curve's point reflection through the straight line between them; on the ground (y 0).
inline Engine::Vector3 SlerpFlight(const Engine::Vector3& from, const Engine::Vector3& to, float t, bool mirrored) {
    const Engine::Vector3 line = Engine::Vector3::Lerp(from, to, t);
    const Engine::Vector3 arc = Engine::Vector3::Slerp(from, to, t);
    Engine::Vector3 at = mirrored ? line - (arc - line) : arc;
    at.y = 0.0f;
    return at;
}

}  // namespace Ovani::BulletFlights
