#pragma once
// What the special move's cut-in shows of a battle card: its picture's card id, its move's name
// and the card's skill level. The quest data provides it.
#include <cstdint>
#include <string>

namespace Ovani::BattlePorts {

struct SpecialMoveShow {
    uint32_t cardId = 0;
    std::string name;
    uint32_t skillLevel = 0;
};

class ISpecialMoveShow {
public:
    virtual ~ISpecialMoveShow() = default;
    // All empty without a card at `cardIndex`.
    virtual SpecialMoveShow SpecialMoveShowOfCard(int32_t cardIndex) const = 0;
};

}  // namespace Ovani::BattlePorts
