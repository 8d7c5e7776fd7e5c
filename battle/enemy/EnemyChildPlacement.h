#pragma once
// Where a parent enemy's children are created. A daruma stacks its bodies under its head: the
// head is first raised by one child offset per body, then body k (from 0) stands (n - 1 - k)
// offsets above the head's first spot, plus its own offset, turned as the head is plus its own
// turn, so the first body is just under the head and the last stands where the head stood. Any
// other parent makes every child where it stands and turned as it is: those kinds carry their
// children to their own places (bones, orbits, locators) once they are linked, so an offset
// given here would only be where a child flickers for its first frame. A cube makes each child
// one child offset from itself plus the child's own, turned as the cube is plus its own turn.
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
// Where a child of any other parent is made: at the parent, turned as it is; its own offsets and
// the root's child offset are not used.
inline ChildPlacement AnyChildPlacement(const Engine::Vector3& parentPosition, const Engine::Vector3& parentEuler) {
    return {parentPosition, parentEuler};
}
// A cube's child: the cube's place plus the root's child offset and the child's own. Taken as a
// world position, the child offset alone would set the face far from its cube wherever the cube
// stands, possibly outside the walls; so every face stands off its own cube.
ChildPlacement CubeChildPlacement(const Engine::Vector3& cubePosition, const Engine::Vector3& cubeEuler,
                                  const Table::EnemyObjectChildIDInfo& child, const Engine::Vector3& childOffset);

}  // namespace Ovani::Battle
