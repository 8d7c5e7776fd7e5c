#pragma once
// What the special-shot choice needs of the battle cards' special moves: which ball each move's
// effects make, and what a card's move costs of the shared gauge. The quest data provides it.
#include <cstdint>
#include <vector>

namespace Ovani::BattlePorts {

class ISpecialMoveData {
public:
    virtual ~ISpecialMoveData() = default;
    // The behaviour types (ball skills) of the special-move effect `ballSkillTableID` names, in
    // effect order; empty when there is no such effect.
    virtual std::vector<int32_t> SpecialMoveBallSkills(uint32_t ballSkillTableID) const = 0;
    // The gauges the special move of the battle card at `cardIndex` costs; 0 without a card.
    virtual int32_t SpecialMoveCostOfCard(int32_t cardIndex) const = 0;
};

}  // namespace Ovani::BattlePorts
