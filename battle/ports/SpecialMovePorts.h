#pragma once
// What the special-shot choice needs of the battle cards' special moves: which ball each move's
// effects make, and what a card's move costs of the shared gauge. The quest data provides it.
#include <cstdint>

#include "engine/core/RecycledFrames.h"

namespace Ovani::BattlePorts {

class ISpecialMoveData {
public:
    virtual ~ISpecialMoveData() = default;
    // The behaviour types (ball skills) of the special-move effect `ballSkillTableID` names, in
    // effect order, into `out` (cleared first: the caller keeps it from shot to shot); empty when
    // there is no such effect.
    virtual void SpecialMoveBallSkills(uint32_t ballSkillTableID, Engine::RecycledFrames::Vector<int32_t>& out) const = 0;
    // The gauges the special move of the battle card at `cardIndex` costs; 0 without a card.
    virtual int32_t SpecialMoveCostOfCard(int32_t cardIndex) const = 0;
};

}  // namespace Ovani::BattlePorts
