/*
 * Pure sums over the caller's data, with no state kept: offsets are added in world axes, not
 * turned by the parent's angles, and turns are added angle by angle.
 */
#include "battle/enemy/EnemyChildPlacement.h"

namespace Ovani::Battle {

Engine::Vector3 DarumaHeadRaise(size_t bodies, const Engine::Vector3& childOffset) {
    return Engine::Vector3(0.0f, static_cast<float>(bodies) * childOffset.y, 0.0f);
}

ChildPlacement DarumaChildPlacement(const Engine::Vector3& headPosition, const Engine::Vector3& headEuler,
                                    const std::vector<Table::EnemyObjectChildIDInfo>& children, size_t k,
                                    const Engine::Vector3& childOffset) {
    // With three children and a y offset of 2, k = 0, 1, 2 give 4, 2, 0. k must be below the
    // list's size, or this unsigned subtraction wraps.
    const float above = static_cast<float>(children.size() - 1 - k) * childOffset.y;
    return {headPosition + Engine::Vector3(0.0f, above, 0.0f) + children[k].OffsetPosition, headEuler + children[k].OffsetRotation};
}

ChildPlacement CubeChildPlacement(const Engine::Vector3& cubePosition, const Engine::Vector3& cubeEuler,
                                  const Table::EnemyObjectChildIDInfo& child, const Engine::Vector3& childOffset) {
    return {cubePosition + childOffset + child.OffsetPosition, cubeEuler + child.OffsetRotation};
}

}  // namespace Ovani::Battle
