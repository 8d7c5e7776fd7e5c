#pragma once
// The lit lamp's light and what it reveals. The lamp opens its light area once it stands lit;
// the area reports each invisible body it touches while the battle is in play, and the body
// asks the room to reveal its ghost.
namespace Ovani::BattlePorts {

class IGhostLightArea {
public:
    virtual ~IGhostLightArea() = default;
    // Shows the area and starts its light (nothing while it leaves the field).
    virtual void SetAreaEffect() = 0;
};

class IGhostLightTarget {
public:
    virtual ~IGhostLightTarget() = default;
    // The light touches this body (the turn player's client sends the reveal).
    virtual void HitLight() = 0;
};

}  // namespace Ovani::BattlePorts
