#pragma once
// The card pool of the tutorial gacha (the card list reply) and its draw, which the client makes
// itself: r from 1 to the sum of the weights, walked down the pool in order.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "serialization/Packable.h"

namespace Ovani::Master {

struct TutorialGachaGainCard : Framework::IPackable, Framework::IUnpackable<TutorialGachaGainCard> {
    OVANI_PACKABLE(TutorialGachaGainCard, (1, uint32_t, Id), (2, uint32_t, CardId), (3, uint32_t, Weight),
                   (4, std::string, EmissionRate), (5, bool, IsPickup), (6, uint32_t, Grade))
};

// The sum of the pool's weights, in 64 bits so that no pool can wrap it round.
uint64_t TutorialGachaWeightSum(const std::vector<TutorialGachaGainCard>& pool);

// The index of the row a draw of r lands on: the first row at which r, less the weights of the
// rows so far, falls below 1. Nothing for r outside 1..sum.
std::optional<size_t> PickTutorialGachaCard(const std::vector<TutorialGachaGainCard>& pool, uint64_t r);

// Draws r with `uniform(sum)`, which answers a whole number from 1 to sum, both included. An
// empty pool or one whose weights sum to 0 draws nothing and logs the error, so the caller
// shows it instead of handing out a card that was never drawn.
std::optional<size_t> DrawTutorialGachaCard(const std::vector<TutorialGachaGainCard>& pool,
                                            const std::function<uint64_t(uint64_t sum)>& uniform);

}  // namespace Ovani::Master
