#pragma once
// The quest's wave assets until the battle's load hands them over: the bytes of each quest wave,
// as a test or the main job read them from the fixture quest.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "battle/ports/QuestWavePorts.h"

namespace Ovani::Battle {

class QuestWavesStandIn final : public BattlePorts::IQuestWaves {
public:
    std::map<uint32_t, std::vector<uint8_t>> waves;
    std::optional<std::vector<uint8_t>> WaveItemBytes(uint32_t questWaveId) const override {
        auto it = waves.find(questWaveId);
        return it == waves.end() ? std::nullopt : std::optional<std::vector<uint8_t>>(it->second);
    }
};

}  // namespace Ovani::Battle
