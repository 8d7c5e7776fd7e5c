#pragma once
// The passive ability effects of each battle card, as the ability manager evaluates them for the
// balls the card launches. Provided by the battle's quest data; a card that is not there has an
// empty list.
#include <cstdint>
#include <vector>

namespace Ovani::BattlePorts {

// One ability effect row paired with its ability: the numbers the evaluation reads.
struct AbilityEffectValues {
    uint32_t effectType = 0;    // AbilityEffectID
    uint32_t triggerType = 0;   // AbilityTriggerID
    uint32_t triggerParam = 0;
    uint32_t timeMs = 0;        // the shot triggers' timer, milliseconds
    int32_t param1 = 0;         // the amount; thousandths for the rate types
};

class ICardAbilityEffects {
public:
    virtual ~ICardAbilityEffects() = default;
    // The effects of the battle card at `cardIndex`, in the card's list order.
    virtual const std::vector<AbilityEffectValues>& AbilityEffectsOfCard(int32_t cardIndex) const = 0;
};

}  // namespace Ovani::BattlePorts
