#pragma once
// The battle flow's states these kinds look for, by the flow's numbers: the flow ranks above the
// kinds, which see its state only through the director's port (tests/battle/enemy/kinds
// checks these against the flow's own ids).
#include "net/ports/BattleIds.h"

namespace Ovani::Battle::FlowStates {

inline constexpr GameStateID ServiceShot = static_cast<GameStateID>(4);
inline constexpr GameStateID UnionVorchPerformance = static_cast<GameStateID>(10);
inline constexpr GameStateID SpecialShotPerformance = static_cast<GameStateID>(14);

}  // namespace Ovani::Battle::FlowStates
