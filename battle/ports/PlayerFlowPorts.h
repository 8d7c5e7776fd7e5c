#pragma once
// What the player characters tell the battle flow that the room never carries: the entrance of
// the solo player has ended, so the player change is finished. Provided by the director.
namespace Ovani::Battle::Ports {

class IPlayerChangeFlow {
public:
    virtual ~IPlayerChangeFlow() = default;
    virtual void set_isFinishPlayerChange(bool finished) = 0;
};

}  // namespace Ovani::Battle::Ports
