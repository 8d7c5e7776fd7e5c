#pragma once
// The quest's wave assets until the battle's load hands them over: the bytes of each quest wave,
// as a test or the main job read them from the fixture quest, or, for a wave it was not given,
// from `source` (the waves a battle scene's own load has loaded).
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "battle/ports/QuestWavePorts.h"

namespace Ovani::Battle {

class QuestWavesStandIn final : public BattlePorts::IQuestWaves {
public:
    std::map<uint32_t, std::vector<uint8_t>> waves;
    // The bytes it keeps for the wave, or null.
    std::function<const std::vector<uint8_t>*(uint32_t questWaveId)> source;
    const std::vector<uint8_t>* WaveItemBytes(uint32_t questWaveId) const override {
        auto it = waves.find(questWaveId);
        if (it != waves.end()) return &it->second;
        return source ? source(questWaveId) : nullptr;
    }
};

}  // namespace Ovani::Battle
