#pragma once
// In a room, a hold of the enemies' turn on a caster for the delayed steps of its skill whose
// results the turn player sends through the room (creations, a group's next formation): the
// turn's next action must follow them in the room's order, or a late client would reach the next
// barrier before they arrive. Every client holds its own copy of the caster on its own clock, so
// none waits on the others. Alone nothing goes through the room: the hold holds nothing and the
// turn goes on as it always has.
#include <memory>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/ProcessingTurnSkillMark.h"
#include "engine/core/World.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle::EnemySkill {

inline std::shared_ptr<ProcessingTurnSkillMark> HoldInRoom(Engine::World& world, EnemyBaseController& caster) {
    return ProcessingTurnSkillMark::Begin(AppNetworkManager::Of(world).IsMultiplay() ? &caster : nullptr);
}

}  // namespace Ovani::Battle::EnemySkill
