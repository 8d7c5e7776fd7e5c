#pragma once
// The union vorch's attack power: its strength from the four battle cards (attack × ball time
// ÷ 1000 each) and the room members' gauge scores, and its attribute, that of the card the turn
// player's member owns first. Every client computes it from the same cards and scores, in
// integers, so every client strikes alike.
#include <array>
#include <cstdint>
#include <vector>

#include "battle/field/AttributeUtil.h"
#include "engine/core/RecycledFrames.h"

namespace Ovani::Network::Ports {
class IQuestData;
}

namespace Ovani::Battle {

struct TeamAttackCard {
    uint32_t attack = 0;
    uint32_t ballTime = 0;
    AttributeID attribute = AttributeID::None;
};

class UnionVorchAttackPowerController {
public:
    // Thousandths: a perfect score counts 1.2 times, the whole is scaled by 2.5, and rooms of two,
    // three and four members by 1.15, 1.3 and 1.45.
    uint32_t score100PercentAdvantage = 1200;
    uint32_t adjustRate = 2500;
    uint32_t adjustMultiRate2P = 1150, adjustMultiRate3P = 1300, adjustMultiRate4P = 1450;

    // The four battle cards in order; the member (0..3) of the room who holds the turn; the
    // tutorial battle counts one perfect score whatever the gauge gave.
    std::array<TeamAttackCard, 4> cards{};
    int32_t turnMemberIndex = 0;
    bool isTutorial = false;

    AttributeID teamAttributeId = AttributeID::None;

    // The cards from the quest data (a card it does not have counts nothing).
    void SetCards(const Network::Ports::IQuestData& quest);
    // One score per member, in member order (50..100 each; below 0 counts as 0). Any other
    // number of scores than one to four strikes with 0. Sets teamAttributeId.
    uint32_t CalcAttackPower(const std::vector<int32_t>& scores);
    // The strike meets every attribute alike.
    float AttributeDamageRate(AttributeUtil::DamageType /*type*/) const { return 1.0f; }

private:
    std::array<uint32_t, 4> dpsList_{};
    Engine::RecycledFrames::Vector<uint32_t> adjustScoreLists_;  // recycled: every battle's controller makes its own
};

}  // namespace Ovani::Battle
