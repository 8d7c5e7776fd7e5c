#include "battle/skill/UnionVorchAttackPowerController.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "net/ports/BattlePorts.h"

namespace Ovani::Battle {

namespace {

// Products of card values, scores and rates outgrow 32 bits well inside the game's ranges (four
// strong cards and perfect scores): the arithmetic runs in 64 bits, truncating where it divides,
// and saturates instead of wrapping.
constexpr uint64_t kMax64 = std::numeric_limits<uint64_t>::max();
uint64_t Mul(uint64_t a, uint64_t b) {
    uint64_t out = 0;
    return __builtin_mul_overflow(a, b, &out) ? kMax64 : out;
}
uint64_t Add(uint64_t a, uint64_t b) { return a > kMax64 - b ? kMax64 : a + b; }
uint32_t To32(uint64_t v) { return static_cast<uint32_t>(std::min<uint64_t>(v, std::numeric_limits<uint32_t>::max())); }

uint32_t NonNegative(std::optional<int32_t> v) { return v && *v > 0 ? static_cast<uint32_t>(*v) : 0u; }

}  // namespace

void UnionVorchAttackPowerController::SetCards(const Network::Ports::IQuestData& quest) {
    for (int32_t i = 0; i < static_cast<int32_t>(cards.size()); ++i) {
        TeamAttackCard& card = cards[static_cast<size_t>(i)];
        card.attack = NonNegative(quest.AttackOfCard(i));
        card.ballTime = NonNegative(quest.BallTimeOfCard(i));
        card.attribute = quest.AttributeOfCard(i);
    }
}

uint32_t UnionVorchAttackPowerController::CalcAttackPower(const std::vector<int32_t>& scores) {
    adjustScoreLists_.clear();
    teamAttributeId = AttributeID::None;
    for (size_t i = 0; i < cards.size(); ++i) dpsList_[i] = To32(Mul(cards[i].attack, cards[i].ballTime) / 1000);
    if (turnMemberIndex >= 0 && static_cast<size_t>(turnMemberIndex) < cards.size()) {
        teamAttributeId = cards[static_cast<size_t>(turnMemberIndex)].attribute;
    }
    const uint32_t perfect = To32(Mul(100, score100PercentAdvantage) / 1000);
    if (isTutorial) {
        adjustScoreLists_.push_back(perfect);
    } else {
        for (const int32_t score : scores) {
            adjustScoreLists_.push_back(score == 100 ? perfect : static_cast<uint32_t>(std::max(score, 0)));
        }
    }
    const auto& d = dpsList_;
    const auto& s = adjustScoreLists_;
    // Who owns which cards: alone all four; two members cards 0 and 2, 1 and 3; three members
    // cards 0 and 3, card 1, card 2; four members one each.
    uint64_t sum = 0;
    uint32_t multiRate = 1000;
    switch (s.size()) {
        case 1: sum = Mul(Add(Add(d[0], d[1]), Add(d[2], d[3])), s[0]); break;
        case 2:
            sum = Add(Mul(s[0], Add(d[0], d[2])), Mul(s[1], Add(d[1], d[3])));
            multiRate = adjustMultiRate2P;
            break;
        case 3:
            sum = Add(Add(Mul(s[0], Add(d[0], d[3])), Mul(s[1], d[1])), Mul(s[2], d[2]));
            multiRate = adjustMultiRate3P;
            break;
        case 4:
            sum = Add(Add(Mul(s[0], d[0]), Mul(s[1], d[1])), Add(Mul(s[2], d[2]), Mul(s[3], d[3])));
            multiRate = adjustMultiRate4P;
            break;
        default: return 0;
    }
    const uint64_t power = Mul(adjustRate, sum / 100) / 1000;
    // Alone the room rate is not applied at all (no ×1000 ÷ 1000 step to truncate).
    return To32(s.size() == 1 ? power : Mul(multiRate, power) / 1000);
}

}  // namespace Ovani::Battle
