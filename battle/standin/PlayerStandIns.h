#pragma once
// The player characters' asset stand-in: the template a character's asset would give, a player
// with a two-layer animator over clips named after the player animations (no models), so the
// registry can build players from the room's creation events until the character assets come.
#include <vector>

#include "battle/field/ObjectKinds.h"

namespace Ovani::Battle {

namespace StandInIDs {
inline constexpr ObjectID Player = ObjectID(1);
}  // namespace StandInIDs

const std::vector<ObjectKind>& PlayerStandInKinds();

}  // namespace Ovani::Battle
