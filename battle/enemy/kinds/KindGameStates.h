#pragma once
// The director's states some kinds follow, by the director's own numbers (the state list
// itself belongs to the battle flow, above the kinds).
#include "net/ports/BattleIds.h"

namespace Ovani::Battle::KindGameStates {

inline constexpr GameStateID Invalid = static_cast<GameStateID>(0);
inline constexpr GameStateID ServiceShot = static_cast<GameStateID>(4);
inline constexpr GameStateID ServiceShotWait = static_cast<GameStateID>(5);
inline constexpr GameStateID UnionVorchPerformance = static_cast<GameStateID>(10);

}  // namespace Ovani::Battle::KindGameStates
