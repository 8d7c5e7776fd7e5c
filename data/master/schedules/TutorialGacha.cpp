/*
 * Draws one tutorial card by weight: the weights are summed, the caller's generator gives r within
 * that sum, and a walk down the pool turns r into a row index.
 */
#include "data/master/schedules/TutorialGacha.h"

#include "engine/core/Debug.h"

OVANI_PACKABLE_DEFINE(Ovani::Master::TutorialGachaGainCard)

namespace Ovani::Master {

uint64_t TutorialGachaWeightSum(const std::vector<TutorialGachaGainCard>& pool) {
    uint64_t sum = 0;
    for (const auto& row : pool) sum += row.Weight;
    return sum;
}

std::optional<size_t> PickTutorialGachaCard(const std::vector<TutorialGachaGainCard>& pool, uint64_t r) {
    if (r < 1) return std::nullopt;
    for (size_t i = 0; i < pool.size(); ++i) {
        // With weights 5, 0, 3, r = 5 takes row 0, while r = 6 becomes 1, passes row 1 and takes
        // row 2. A row of weight 0 is never picked, as r stays at least 1.
        if (r <= pool[i].Weight) return i;
        r -= pool[i].Weight;
    }
    return std::nullopt;
}

std::optional<size_t> DrawTutorialGachaCard(const std::vector<TutorialGachaGainCard>& pool,
                                            const std::function<uint64_t(uint64_t sum)>& uniform) {
    const uint64_t sum = TutorialGachaWeightSum(pool);
    if (sum == 0) {
        Engine::Debug::LogError("[Gacha] tutorial gacha pool has no weight to draw from. cards: " +
                                std::to_string(pool.size()));
        return std::nullopt;
    }
    return PickTutorialGachaCard(pool, uniform(sum));
}

}  // namespace Ovani::Master
