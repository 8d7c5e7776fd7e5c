#pragma once
// Who stops the union vorch's timing gauge for whom in a room. The gauge's members are the owners
// of the battle's slots as they were dealt (from the owner of the current card on, in card order,
// each owner once), so every client's gauge has the same members whenever it heard of a
// departure. A member who has left stays one of them, and whoever plays for it stops for it (the
// room's PlayedBy): the host, which takes a departed member's part over as it takes its slots.
#include <string>
#include <vector>

namespace Ovani {

// The running gauge's members in play order, kept with the world while it runs in a room (empty
// otherwise): the room's receivers check each stop against these, not against the turn order as
// it is now, which has a departed member's slots on the host.
struct TeamSkillGaugeMembers {
    std::vector<std::string> users;
};

}  // namespace Ovani
