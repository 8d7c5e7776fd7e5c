#pragma once
// Where a parent enemy's children are created. A daruma stacks its bodies under its head: the
// head is first raised by one child offset per body, then body k (from 0) stands (n - 1 - k)
// offsets above the head's first spot, plus its own offset, so the first body is just under the
// head and the last stands where the head stood. Any other parent makes every child at its own
// place and angles. A cube makes its first child at the child offset itself (a world position).
#include <vector>

#include "engine/math/Vector.h"
#include "net/room/tables/WaveTables.h"

namespace Ovani::Battle {

struct ChildPlacement {
    Engine::Vector3 position;
    Engine::Vector3 eulerAngles;
};

// How far a daruma head rises before its bodies are made (every client raises it).
Engine::Vector3 DarumaHeadRaise(size_t bodies, const Engine::Vector3& childOffset);
// Where body k of a stack of `children` stands: one body at a time, as each is made.
ChildPlacement DarumaChildPlacement(const Engine::Vector3& headPosition, const Engine::Vector3& headEuler,
                                    const std::vector<Table::EnemyObjectChildIDInfo>& children, size_t k,
                                    const Engine::Vector3& childOffset);
std::vector<ChildPlacement> AnyChildPlacements(const Engine::Vector3& parentPosition, const Engine::Vector3& parentEuler,
                                               const std::vector<Table::EnemyObjectChildIDInfo>& children);
std::vector<ChildPlacement> CubeChildPlacements(const Engine::Vector3& parentEuler,
                                                const std::vector<Table::EnemyObjectChildIDInfo>& children,
                                                const Engine::Vector3& childOffset);

}  // namespace Ovani::Battle
