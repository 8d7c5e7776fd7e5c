#pragma once
// What an obstacle asks of the enemy that placed it: the enemy keeps one mark for its obstacle
// being hidden (stashed), which the obstacle reads and changes as it hides and comes back. The
// enemy kinds implement it; an obstacle whose parent is not an enemy has no owner.
namespace Ovani::BattlePorts {

class IObstacleOwner {
public:
    virtual ~IObstacleOwner() = default;
    virtual bool IsHideObstacle() const = 0;
    // Changes the mark only when the enemy has an obstacle of its own and the value differs.
    virtual void HideObstacle(bool isHide) = 0;
};

}  // namespace Ovani::BattlePorts
