#pragma once
// An enemy's obstacle built on this client only. A skill whose message every client receives,
// and whose place each works out alike, may build the same obstacle child on each under the Guid
// the message carries, so no creation event is sent. One whose place only the turn player's
// client knows (the hurricane's, the thunder's) is sent by that client as the room's creation of
// a child.
#include <cstdint>
#include <optional>

#include "engine/core/Guid.h"
#include "engine/math/Vector.h"

namespace Ovani {
class ObjectBaseController;
}

namespace Ovani::Battle {

class EnemyBaseController;

// The obstacle of the enemy-obstacle row as a child of `enemy`, under `guid`, at the position and
// rotation given (the enemy's own when none). An id without a row is logged and places nothing;
// a row of object 0 places nothing; a Guid that is empty or already names an object is refused
// (logged). The new obstacle, or null.
ObjectBaseController* EntryObstacleWithoutBroadcast(EnemyBaseController& enemy, uint32_t obstacleTableID, const Engine::Guid& guid,
                                                    const std::optional<Engine::Vector3>& position,
                                                    const std::optional<Engine::Vector3>& rotation);

// The same obstacle, decided by the turn player's client: in a room it goes to every client as the
// room's creation of a child (at the room's precision), built here at once and on the others as
// the event reaches them; alone it is built as above. The new obstacle on this client, or null.
ObjectBaseController* EntryObstacleOfTurn(EnemyBaseController& enemy, uint32_t obstacleTableID, const Engine::Guid& guid,
                                          const Engine::Vector3& position, const Engine::Vector3& rotation);

}  // namespace Ovani::Battle
