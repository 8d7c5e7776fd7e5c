#include "battle/flow/GameWaveController.h"

#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"

namespace Ovani {

void GameWaveController::Awake() { sceneObject()->world().ProvideUnowned<Network::Ports::IGameWaveController>(this); }

void GameWaveController::OnDestroy() { sceneObject()->world().Withdraw<Network::Ports::IGameWaveController>(this); }

void GameWaveController::Setup(uint32_t questWaveId) {
    CurrentWaveID = questWaveId;
    WaveIndex = 0;
    IsUpdateWaveIndex = false;
}

void GameWaveController::UpdateGameWave(float /*deltaTime*/) {}

void GameWaveController::IncWaveIndex() { ++WaveIndex; }

}  // namespace Ovani
