#pragma once
// The wave controller's host in a battle: the quest's wave assets and wave count, the director's
// performances that hold a wave's advance back, the ball's last position for the wave result,
// and the finish once the last wave is cleared (sent to the room, so every client waits for the
// boss's death together). A broken wave record fails the battle's load path.
#include "battle/flow/GameWaveController.h"

namespace Ovani {

class GameManager;

class GameWaveHost final : public GameWaveController::Host {
public:
    explicit GameWaveHost(GameManager& director) : director_(director) {}

    const std::vector<uint8_t>* GetWaveItemBytes(uint32_t questWaveId) const override;
    int32_t MaxQuestWave() const override;
    bool IsWaveAdvanceHeldBack() const override;
    bool IsUnionVorchPerformance() const override;
    void DeferWaitWaveResult(const Engine::Vector3& lastBallPosition) override;
    Engine::Vector3 LastBallPosition() const override;
    void GameFinish(bool isClear) override;
    void FailBattle(const std::string& reason) override;
    void StopFormationUpdates() override;
    void NotifyStartLoadWave(uint32_t waveId, const Table::WaveItem& waveItem) override;

private:
    GameManager& director_;
    bool isFinishSent_ = false;
};

}  // namespace Ovani
