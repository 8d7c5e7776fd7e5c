#pragma once
// The waves of a quest as the director steps them: the current wave, its index and the notice
// that the formations have been cleared. The wave rules themselves (the next wave's id, its
// score and result) come with the turn and wave work; this keeps what the director drives.
#include <cstdint>

#include "engine/scene/Component.h"
#include "net/ports/BattlePorts.h"

namespace Ovani {

class GameWaveController : public Engine::Component, public Network::Ports::IGameWaveController {
public:
    uint32_t CurrentWaveID = 0;
    int32_t WaveIndex = 0;
    bool IsUpdateWaveIndex = false;
    bool IsWaitLoadInterruptedData = false;

    void Setup(uint32_t questWaveId);
    void UpdateGameWave(float deltaTime);

    void IncWaveIndex() override;
    void UpdateCurrentWave() override {}

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Ovani
