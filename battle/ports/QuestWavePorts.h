#pragma once
// The wave assets of the battle's quest, by quest wave id, as the quest data loaded them. A
// world without it steps the waves without their records (the formation stand-ins only count).
#include <cstdint>
#include <optional>
#include <vector>

namespace Ovani::BattlePorts {

class IQuestWaves {
public:
    virtual ~IQuestWaves() = default;
    // The LZ4-wrapped wave record of a quest wave, or null when the quest data lacks it. The bytes
    // are the quest data's own, not a copy: they stay while it holds its waves, and a reader
    // decodes them at once.
    virtual const std::vector<uint8_t>* WaveItemBytes(uint32_t questWaveId) const = 0;
};

}  // namespace Ovani::BattlePorts
