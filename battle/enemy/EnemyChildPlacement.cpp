#include "battle/enemy/EnemyChildPlacement.h"

namespace Ovani::Battle {

Engine::Vector3 DarumaHeadRaise(size_t bodies, const Engine::Vector3& childOffset) {
    return Engine::Vector3(0.0f, static_cast<float>(bodies) * childOffset.y, 0.0f);
}

ChildPlacement DarumaChildPlacement(const Engine::Vector3& headPosition, const Engine::Vector3& headEuler,
                                    const std::vector<Table::EnemyObjectChildIDInfo>& children, size_t k,
                                    const Engine::Vector3& childOffset) {
    const float above = static_cast<float>(children.size() - 1 - k) * childOffset.y;
    return {headPosition + Engine::Vector3(0.0f, above, 0.0f) + children[k].OffsetPosition, headEuler + children[k].OffsetRotation};
}

std::vector<ChildPlacement> AnyChildPlacements(const Engine::Vector3& parentPosition, const Engine::Vector3& parentEuler,
                                               const std::vector<Table::EnemyObjectChildIDInfo>& children) {
    return std::vector<ChildPlacement>(children.size(), ChildPlacement{parentPosition, parentEuler});
}

std::vector<ChildPlacement> CubeChildPlacements(const Engine::Vector3& parentEuler,
                                                const std::vector<Table::EnemyObjectChildIDInfo>& children,
                                                const Engine::Vector3& childOffset) {
    // Only the first entry: no kind makes use of more, and where they would stand is not known.
    if (children.empty()) return {};
    return {ChildPlacement{childOffset + children.front().OffsetPosition, parentEuler + children.front().OffsetRotation}};
}

}  // namespace Ovani::Battle
