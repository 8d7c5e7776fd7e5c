#pragma once
// What the lit lamp's light reveals: its light zone reports each invisible body it touches while
// the battle is in play, and the body asks the room to reveal its ghost.
namespace Ovani::BattlePorts {

class IGhostLightTarget {
public:
    virtual ~IGhostLightTarget() = default;
    // The light touches this body (the turn player's client sends the reveal).
    virtual void HitLight() = 0;
};

}  // namespace Ovani::BattlePorts
