#pragma once
// Who stops the union vorch's timing gauge for whom in a room. The gauge's members are the owners
// of the battle's slots as they were dealt (from the owner of the current card on, in card order,
// each owner once), so every client's gauge has the same members whenever it heard of a
// departure. A member who has left stays one of them, and whoever plays for it now stops for it:
// the host, which takes a departed member's part over as it takes its slots.
#include <algorithm>
#include <string>
#include <vector>

namespace Ovani {

// Who plays for `userId` among `members` (the room's members now): the member itself, or once it
// has left, the host (empty when the host is gone too).
template <class Members>
std::string PlayedBy(const Members& members, const std::string& hostUserId, const std::string& userId) {
    const auto present = [&](const std::string& id) {
        return std::any_of(members.begin(), members.end(), [&](const auto& p) { return p.UserId == id; });
    };
    if (present(userId)) return userId;
    return present(hostUserId) ? hostUserId : std::string();
}

// The running gauge's members in play order, kept with the world while it runs in a room (empty
// otherwise): the room's receivers check each stop against these, not against the turn order as
// it is now, which has a departed member's slots on the host.
struct TeamSkillGaugeMembers {
    std::vector<std::string> users;
};

}  // namespace Ovani
