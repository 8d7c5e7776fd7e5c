#pragma once
// The characters' asset stand-ins: the templates a character's asset would give, a player with a
// two-layer animator over clips named after the player animations (no models), and the stage
// mascot with its scenes' clips and an opening effect, so the registry can build them from the
// room's creation events until the character assets come.
#include <vector>

#include "battle/field/ObjectKinds.h"

namespace Ovani::Battle {

namespace StandInIDs {
inline constexpr ObjectID Player = ObjectID(1);
inline constexpr ObjectID Mascot = ObjectID(7);  // the stage mascot's own id
}  // namespace StandInIDs

const std::vector<ObjectKind>& PlayerStandInKinds();

}  // namespace Ovani::Battle
