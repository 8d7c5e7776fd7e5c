#pragma once
// The battle director's wave controller, for a wave whose decoded record the caller did not pass
// to the pools. The battle provides it; without it such a wave cannot be loaded.
#include <cstdint>
#include <memory>

namespace Ovani {

class IWaveItem;

class IWaveSource {
public:
    virtual ~IWaveSource() = default;
    // Null when the wave is unknown.
    virtual std::shared_ptr<IWaveItem> WaveItem(uint32_t waveId) = 0;
};

}  // namespace Ovani
