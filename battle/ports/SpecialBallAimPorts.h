#pragma once
// The aim as the lobbed and wall-striking special balls read and steer it: the lob's points of
// the last artillery aim and its landing marker, the marker's explosion range, the shot's angle
// and power, the aiming mode, and where the event camera stands. Provided by the director; a
// world without it lobs nothing and places the flash at the origin.
#include <optional>
#include <vector>

#include "engine/math/Vector.h"

namespace Ovani::BattlePorts {

class ISpecialBallAim {
public:
    virtual ~ISpecialBallAim() = default;
    // The points of the last artillery aim, from the ball to its landing (empty: none drawn).
    virtual std::vector<Engine::Vector3> ArtilleryPositionArray() const = 0;
    // Where the landing marker of that aim stands (none: no artillery aim yet).
    virtual std::optional<Engine::Vector3> TargetMarkerPosition() const = 0;
    // The marker's explosion range: shown at a uniform scale, or hidden.
    virtual void SetExplosionRange(float scale, bool visible) = 0;
    virtual float ShotAngle() const = 0;
    virtual float ShotPower() const = 0;
    // The aim goes back to the rolled shot's (from the artillery lob's).
    virtual void SetNormalAim() = 0;
    // The event camera's position and euler angles while the director has one.
    struct Pose {
        Engine::Vector3 position;
        Engine::Vector3 eulerAngles;
    };
    virtual std::optional<Pose> EventCameraPose() const = 0;
};

}  // namespace Ovani::BattlePorts
