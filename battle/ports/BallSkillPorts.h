#pragma once
// What the ball manager asks of the ball skills: a ball that registers is prepared by its
// skill's executor (flags, attack power, attribute and the skill's own values) before it builds
// its resources. Provided by the ball skill manager; a world without it prepares every ball as
// a normal one.
namespace Ovani {
class BallBaseController;
}

namespace Ovani::BattlePorts {

class IBallSkills {
public:
    virtual ~IBallSkills() = default;
    // Runs the executor of the ball's own ball skill on it (nothing for no ball).
    virtual void Add(BallBaseController* ball) = 0;
};

}  // namespace Ovani::BattlePorts
