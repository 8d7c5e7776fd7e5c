#pragma once
// What the room's barrier digests ask of the field's objects beyond their common state.

namespace Ovani::Battle::Ports {

// An object placed by its own client's real-time clock (a boss's hands circling it): each
// client has it elsewhere at a barrier while its state and life agree, so the digests compare
// those and leave its place out.
class IPlacedOnOwnClock {
public:
    virtual ~IPlacedOnOwnClock() = default;
};

}  // namespace Ovani::Battle::Ports
