#pragma once
// In a room, a hold of the enemies' turn on a caster for the delayed steps of its skill whose
// results the turn player sends through the room (creations, a group's next formation): the
// turn's next action must follow them in the room's order, or a late client would reach the next
// barrier before they arrive. Every client holds its own copy of the caster on its own clock, so
// none waits on the others. Alone nothing goes through the room: the hold holds nothing and the
// turn goes on as it always has.
#include <memory>
#include <utility>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/ProcessingTurnSkillMark.h"
#include "battle/enemyskill/EnemySkillActuation.h"
#include "engine/core/World.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle::EnemySkill {

inline std::shared_ptr<ProcessingTurnSkillMark> HoldInRoom(Engine::World& world, EnemyBaseController& caster) {
    return ProcessingTurnSkillMark::Begin(AppNetworkManager::Of(world).IsMultiplay() ? &caster : nullptr);
}

// How often a kept hold looks again at what it waits for: every frame.
inline constexpr float kHoldPoll = 1.0f / 60.0f;

// Keeps `hold` while `still(world)` answers true, looking again each frame on this client's own
// clock. It lets go at once when it holds nothing (alone) or its caster has gone.
template <class Still>
void HoldWhile(Engine::World& world, std::shared_ptr<ProcessingTurnSkillMark> hold, Still still) {
    if (!hold || !hold->caster() || !still(world)) return;
    After(kHoldPoll, [w = &world, hold = std::move(hold), still = std::move(still)]() mutable {
        HoldWhile(*w, std::move(hold), std::move(still));
    });
}

}  // namespace Ovani::Battle::EnemySkill
